#pragma once

#include "data/models/record/json.h"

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

struct HttpResponse {
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    HttpBody body;
};

} // namespace brevalo
