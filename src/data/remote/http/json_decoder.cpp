#include "data/remote/http/json_decoder.h"

#include "data/remote/http/http_answer.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace brevalo {

QCoro::Task<HttpBody> decodeAnswerBodyOffThread(QList<QPair<QByteArray, QByteArray>> headers, QByteArray bytes)
{
    if (bytes.isEmpty() || !isJsonAnswer(headers))
        co_return decodeAnswerBody(headers, bytes);
    // Temporaries kept out of the co_await expression: g++ 12 may destroy them twice.
    QFuture<HttpBody> future = QtConcurrent::run(
        [headers = std::move(headers), bytes = std::move(bytes)] { return decodeAnswerBody(headers, bytes); });
    HttpBody body = co_await future;
    co_return body;
}

} // namespace brevalo
