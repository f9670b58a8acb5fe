#pragma once

#include "data/remote/http/http_response.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace brevalo {

// Whether the answer's Content-Type says JSON.
bool isJsonAnswer(const QList<QPair<QByteArray, QByteArray>>& headers);

// The body of an answer as the client hands it over: decoded JSON when the answer says it is JSON and it
// parses within the limits, its text otherwise, nothing when it is empty. Never throws.
HttpBody decodeAnswerBody(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& bytes);

} // namespace brevalo
