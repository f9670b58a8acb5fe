#pragma once

#include "data/models/record/json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

namespace brevalo {

// Decodes a whole JSON text on a worker thread, one worker per call, so that a large answer never holds
// up the UI thread. Fails with the parser's error for malformed text.
QCoro::Task<Json> parseJson(QByteArray text);

} // namespace brevalo
