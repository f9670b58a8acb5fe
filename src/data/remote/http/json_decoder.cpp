#include "data/remote/http/json_decoder.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace brevalo {

QCoro::Task<Json> parseJson(QByteArray text)
{
    // Exceptions cannot cross the worker boundary of QFuture reliably: carry them as a value.
    struct Outcome {
        Json json;
        std::exception_ptr error;
    };
    // Temporaries kept out of the co_await expression: g++ 12 may destroy them twice.
    QFuture<Outcome> future = QtConcurrent::run([text = std::move(text)] {
        Outcome result;
        try {
            result.json = Json::parse(text.constBegin(), text.constEnd());
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    });
    const Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return outcome.json;
}

} // namespace brevalo
