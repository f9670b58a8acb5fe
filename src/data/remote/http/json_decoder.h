#pragma once

#include "data/remote/http/http_response.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>

namespace brevalo {

// decodeAnswerBody, on a worker thread for a JSON answer (one worker per call) so that a large answer never
// holds up the UI thread; any other body is only copied, here.
QCoro::Task<HttpBody> decodeAnswerBodyOffThread(QList<QPair<QByteArray, QByteArray>> headers, QByteArray bytes);

} // namespace brevalo
