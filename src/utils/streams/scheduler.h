#pragma once

#include "utils/streams/subscription.h"

#include <QCoro/QCoroTask>
#include <QtGlobal>

#include <functional>

namespace brevalo::rx {

// The one source of time: every timer of the program asks it, so that tests can run timed behaviour
// on virtual time instead of waiting.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Monotonic milliseconds.
    virtual qint64 now() const = 0;
    // Runs the action once after delayMs (0: on the next turn of the event loop, never within this
    // call). Cancelling the subscription before then drops it.
    virtual Subscription schedule(qint64 delayMs, std::function<void()> action) = 0;

    // Completes after delayMs.
    QCoro::Task<> sleep(qint64 delayMs);
};

} // namespace brevalo::rx
