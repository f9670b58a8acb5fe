#include "data/remote/graphql/graphql_result.h"

#include <QStringList>

namespace brevalo {

QString GraphqlOperationFailure::toText() const
{
    QStringList errorTexts;
    for (const GraphqlError& error : errors)
        errorTexts << error.message;
    return QStringLiteral("OperationException(linkException: ") + (link ? link->message : QStringLiteral("null")) +
           QStringLiteral(", graphqlErrors: [") + errorTexts.join(QStringLiteral(", ")) + QStringLiteral("])");
}

QString GraphqlResult::toText() const
{
    return QStringLiteral("QueryResult(data: ") + QString::fromStdString(data.dump()) +
           QStringLiteral(", exception: ") + (failure ? failure->toText() : QStringLiteral("null")) + u')';
}

GraphqlResult GraphqlResult::fromAnswer(const Json& answer)
{
    GraphqlResult result;
    if (!answer.is_object())
        return result;
    if (const auto data = answer.find("data"); data != answer.end())
        result.data = *data;
    const auto errors = answer.find("errors");
    if (errors != answer.end() && errors->is_array() && !errors->empty()) {
        GraphqlOperationFailure failure;
        for (const Json& error : *errors) {
            GraphqlError parsed;
            if (error.is_object()) {
                if (const auto message = error.find("message"); message != error.end() && message->is_string())
                    parsed.message = QString::fromStdString(message->get<std::string>());
                if (const auto extensions = error.find("extensions");
                    extensions != error.end() && !extensions->is_null())
                    parsed.extensions = *extensions;
            }
            failure.errors.push_back(std::move(parsed));
        }
        result.failure = std::move(failure);
    }
    return result;
}

GraphqlResult GraphqlResult::fromErrorPayload(const Json& payload)
{
    Json answer = Json::object();
    answer["errors"] = payload.is_array() ? payload : Json::array({payload});
    GraphqlResult result = fromAnswer(answer);
    if (!result.failure)
        result.failure = GraphqlOperationFailure{
            GraphqlLinkFailure{GraphqlLinkFailure::Kind::Server, QStringLiteral("subscription error")}, {}};
    return result;
}

} // namespace brevalo
