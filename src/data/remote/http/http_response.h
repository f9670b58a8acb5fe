#pragma once

#include "data/models/record/json_text.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <variant>

namespace brevalo {

// An answer's body as the client hands it over: decoded JSON when the answer said it is JSON and it
// parsed, its text otherwise, nothing when it was empty.
using HttpBody = std::variant<std::monostate, Json, QString>;

// The body as a JSON object, whether the client decoded it or left it as text (servers do not always
// label their JSON); nothing for any other body.
inline std::optional<Json> bodyObject(const HttpBody& body)
{
    if (const auto* json = std::get_if<Json>(&body); json && json->is_object())
        return *json;
    if (const auto* text = std::get_if<QString>(&body)) {
        Json parsed = parseJsonText(text->toUtf8());
        if (parsed.is_object())
            return parsed;
    }
    return std::nullopt;
}

struct HttpResponse {
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    HttpBody body;
};

} // namespace brevalo
