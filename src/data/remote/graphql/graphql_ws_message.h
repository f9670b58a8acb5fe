#pragma once

#include "data/models/record/json.h"

#include <QString>

#include <optional>
#include <string>

namespace brevalo {

// One message of the subscriptions-transport-ws protocol as the link reads it.
struct GraphqlWsMessage {
    std::string type;
    QString id;
    Json payload;

    // Nothing when the text is not a message: not JSON within the limits, not an object, or without a text
    // "type". An id is a text, or a number read as its text; anything else reads as no id. Never throws.
    static std::optional<GraphqlWsMessage> decode(const QString& text);
};

} // namespace brevalo
