#pragma once

#include "data/remote/graphql/graphql_document.h"
#include "data/remote/graphql/graphql_result.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace brevalo {

class HttpClient;

// GraphQL over HTTP: each operation a POST of {"operationName": null, "variables", "query"} to the
// endpoint, with the authorization value set on the request first. An answer that says the value was not
// accepted (an UNAUTHENTICATED error, a 401) renews it once and sends the operation once more.
class GraphqlHttpLink {
public:
    using Authorization = std::function<QCoro::Task<QString>()>;
    // A new value for one that the service refused.
    using Renewal = std::function<QCoro::Task<QString>(QString refused)>;

    GraphqlHttpLink(std::shared_ptr<HttpClient> client, Authorization authorization, Renewal renewal = {});

    // Never throws: failures come back in the result.
    QCoro::Task<GraphqlResult> execute(GraphqlDocument document, Json variables);

    // The request body.
    static Json body(const GraphqlDocument& document, const Json& variables);
    // Whether the failure says that the authorization value was not accepted.
    static bool isUnauthenticated(const GraphqlOperationFailure& failure);

private:
    QCoro::Task<GraphqlResult> send(QByteArray request, QString authorization);

    std::shared_ptr<HttpClient> client_;
    Authorization authorization_;
    Renewal renewal_;
};

} // namespace brevalo
