#pragma once

#include "data/models/record/json_text.h"
#include "data/models/record/record_errors.h"

#include <QString>

#include <optional>

namespace brevalo {

// Applies fromJson to a parsed JSON object.
template <class FromJson> auto deserializeMap(const Json& map, FromJson fromJson)
{
    return fromJson(map);
}

// Parses the text as a JSON object and applies fromJson. Malformed JSON or a non-object fails.
template <class FromJson> auto deserializeString(const QString& text, FromJson fromJson)
{
    std::string error;
    const Json json = parseJsonText(text.toUtf8(), &error);
    if (json.is_discarded())
        throw DeserializationError("JSON", {}, error);
    if (!json.is_object())
        throw DeserializationError("JSON", {}, std::string("expected an object, got ") + json.type_name());
    return deserializeMap(json, fromJson);
}

// None for none; otherwise deserializeString.
template <class FromJson>
auto toEntity(const std::optional<QString>& json, FromJson fromJson) -> std::optional<decltype(fromJson(Json()))>
{
    if (!json)
        return std::nullopt;
    return deserializeString(*json, fromJson);
}

// None for none; otherwise the compact JSON text of toJson().
template <class T> std::optional<QString> toString(const std::optional<T>& value)
{
    if (!value)
        return std::nullopt;
    return QString::fromStdString(value->toJson().dump());
}

} // namespace brevalo
