#include "data/remote/graphql/graphql_http_link.h"

#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "utils/log_categories.h"

namespace brevalo {
namespace {

GraphqlResult linkFailure(GraphqlLinkFailure::Kind kind, const QString& message, std::vector<GraphqlError> errors = {},
                          int statusCode = 0)
{
    GraphqlResult result;
    result.failure = GraphqlOperationFailure{GraphqlLinkFailure{kind, message, statusCode}, std::move(errors)};
    return result;
}

} // namespace

GraphqlHttpLink::GraphqlHttpLink(std::shared_ptr<HttpClient> client, Authorization authorization, Renewal renewal)
    : client_(std::move(client)), authorization_(std::move(authorization)), renewal_(std::move(renewal))
{}

bool GraphqlHttpLink::isUnauthenticated(const GraphqlOperationFailure& failure)
{
    for (const GraphqlError& error : failure.errors)
        if (error.extensions && error.extensions->is_object()) {
            const auto code = error.extensions->find("code");
            if (code != error.extensions->end() && code->is_string() && code->get<std::string>() == "UNAUTHENTICATED")
                return true;
        }
    return failure.link && failure.link->statusCode == 401;
}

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
    const QByteArray request = QByteArray::fromStdString(body(document, variables).dump());
    auto first = send(request, authorization);
    GraphqlResult result = co_await first;
    if (!renewal_ || !result.failure || !isUnauthenticated(*result.failure))
        co_return result;
    try {
        auto renewal = renewal_(authorization);
        authorization = co_await renewal;
    } catch (const std::exception& error) {
        co_return linkFailure(GraphqlLinkFailure::Kind::Other, QString::fromUtf8(error.what()));
    }
    qCDebug(lcGraphql) << "GraphQL authorization refused: sent again with a renewed one";
    auto second = send(request, authorization);
    co_return co_await second;
}

QCoro::Task<GraphqlResult> GraphqlHttpLink::send(QByteArray bytes, QString authorization)
{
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
            int statusCode = 0;
            if (error.response()) {
                statusCode = error.response()->statusCode;
                if (const std::optional<Json> answer = bodyObject(error.response()->body))
                    if (const auto failure = GraphqlResult::fromAnswer(*answer).failure)
                        errors = failure->errors;
            }
            co_return linkFailure(GraphqlLinkFailure::Kind::Server, message, std::move(errors), statusCode);
        }
        if (error.kind() == HttpClientError::Kind::Cancel)
            co_return linkFailure(GraphqlLinkFailure::Kind::Other, message);
        if (error.kind() == HttpClientError::Kind::TooLarge)
            co_return linkFailure(GraphqlLinkFailure::Kind::Server, message);
        // Refused, unreachable, no answer in time: the server cannot be reached.
        co_return linkFailure(GraphqlLinkFailure::Kind::Network, message);
    }
}

} // namespace brevalo
