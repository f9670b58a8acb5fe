#include "data/remote/graphql/graphql_http_link.h"

#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"

namespace brevalo {
namespace {

GraphqlResult linkFailure(GraphqlLinkFailure::Kind kind, const QString& message, std::vector<GraphqlError> errors = {})
{
    GraphqlResult result;
    result.failure = GraphqlOperationFailure{GraphqlLinkFailure{kind, message}, std::move(errors)};
    return result;
}

} // namespace

GraphqlHttpLink::GraphqlHttpLink(std::shared_ptr<HttpClient> client, Authorization authorization)
    : client_(std::move(client)), authorization_(std::move(authorization))
{}

Json GraphqlHttpLink::body(const GraphqlDocument& document, const Json& variables)
{
    Json body = Json::object();
    body["operationName"] = nullptr;
    body["variables"] = variables.is_null() ? Json::object() : variables;
    body["query"] = document.printed().toStdString();
    return body;
}

QCoro::Task<GraphqlResult> GraphqlHttpLink::execute(GraphqlDocument document, Json variables)
{
    QString authorization;
    try {
        authorization = co_await authorization_();
    } catch (const std::exception& error) {
        co_return linkFailure(GraphqlLinkFailure::Kind::Other, QString::fromUtf8(error.what()));
    }
    const Json request = body(document, variables);
    const QByteArray bytes = QByteArray::fromStdString(request.dump());
    // Outside the co_await: g++ 12 cannot hold a braced list across a suspension point.
    const HttpClient::Headers headers = {{"Content-Type", "application/json"},
                                         {"Authorization", authorization.toUtf8()}};
    try {
        auto pending = client_->post(QString(), bytes, headers, HttpLogger::describeJson(bytes));
        const HttpResponse response = co_await pending;
        const std::optional<Json> answer = bodyObject(response.body);
        if (!answer)
            co_return linkFailure(GraphqlLinkFailure::Kind::Server, QStringLiteral("The answer is not a JSON object"));
        co_return GraphqlResult::fromAnswer(*answer);
    } catch (const HttpClientError& error) {
        const QString message = QString::fromUtf8(error.what());
        if (error.kind() == HttpClientError::Kind::BadResponse) {
            // GraphQL servers answer some failures with an error status and the errors in the body.
            std::vector<GraphqlError> errors;
            if (error.response())
                if (const std::optional<Json> answer = bodyObject(error.response()->body))
                    if (const auto failure = GraphqlResult::fromAnswer(*answer).failure)
                        errors = failure->errors;
            co_return linkFailure(GraphqlLinkFailure::Kind::Server, message, std::move(errors));
        }
        if (error.kind() == HttpClientError::Kind::Cancel)
            co_return linkFailure(GraphqlLinkFailure::Kind::Other, message);
        // Refused, unreachable, no answer in time: the server cannot be reached.
        co_return linkFailure(GraphqlLinkFailure::Kind::Network, message);
    }
}

} // namespace brevalo
