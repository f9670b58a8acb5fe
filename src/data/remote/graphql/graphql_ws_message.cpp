#include "data/remote/graphql/graphql_ws_message.h"

#include "data/models/record/json_text.h"

namespace brevalo {

std::optional<GraphqlWsMessage> GraphqlWsMessage::decode(const QString& text)
{
    const Json json = parseJsonText(text.toUtf8());
    if (!json.is_object())
        return std::nullopt;
    const auto type = json.find("type");
    if (type == json.end() || !type->is_string())
        return std::nullopt;
    GraphqlWsMessage message;
    message.type = type->get<std::string>();
    if (const auto id = json.find("id"); id != json.end()) {
        if (id->is_string())
            message.id = QString::fromStdString(id->get<std::string>());
        else if (id->is_number_integer())
            message.id = QString::fromStdString(id->dump());
    }
    if (const auto payload = json.find("payload"); payload != json.end())
        message.payload = *payload;
    return message;
}

} // namespace brevalo
