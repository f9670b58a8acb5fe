#pragma once

#include "support/qt_printers.h"
#include "utils/streams/stream.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>
#include <optional>
#include <stdexcept>

namespace brevalo::test {

// Runs the event loop until the condition holds or the time is up; true when it held.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Waits for a task on the event loop and gives its value (or rethrows its error). For tests only: the
// program itself never nests event loops.
template <class T> T await(QCoro::Task<T> task, int timeoutMs = 5000)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    task.then(
        [&](T result) {
            value.emplace(std::move(result));
            done = true;
        },
        [&](const std::exception&) {
            error = std::current_exception();
            done = true;
        });
    if (!processEventsUntil([&] { return done; }, timeoutMs))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

void await(QCoro::Task<> task, int timeoutMs = 5000);

// The first value a stream delivers, such as the one Result of a use case's call; the listening ends
// with it.
template <class T> T firstValue(const rx::Stream<T>& stream, int timeoutMs = 5000)
{
    std::optional<T> value;
    rx::Subscription subscription = stream.listen([&](const T& v) {
        if (!value)
            value.emplace(v);
    });
    const bool arrived = processEventsUntil([&] { return value.has_value(); }, timeoutMs);
    subscription.cancel();
    if (!arrived)
        throw std::runtime_error("the stream delivered nothing in time");
    return std::move(*value);
}

} // namespace brevalo::test
