#pragma once

#include "data/remote/graphql/graphql_document.h"
#include "data/remote/graphql/graphql_result.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace brevalo {

class HttpClient;

// GraphQL over HTTP: each operation a POST of {"operationName": null, "variables", "query"} to the
// endpoint, with the authorization value set on the request first.
class GraphqlHttpLink {
public:
    using Authorization = std::function<QCoro::Task<QString>()>;

    GraphqlHttpLink(std::shared_ptr<HttpClient> client, Authorization authorization);

    // Never throws: failures come back in the result.
    QCoro::Task<GraphqlResult> execute(GraphqlDocument document, Json variables);

    // The request body.
    static Json body(const GraphqlDocument& document, const Json& variables);

private:
    std::shared_ptr<HttpClient> client_;
    Authorization authorization_;
};

} // namespace brevalo
