#pragma once

#include "utils/streams/subscription.h"

#include <QCoro/QCoroTask>
#include <QtGlobal>

#include <functional>
#include <limits>

namespace brevalo::rx {

// The one source of time: every timer of the program asks it, so that tests can run timed behaviour
// on virtual time instead of waiting.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // The longest wait a timer takes (Qt's are counted in an int of milliseconds, about 24.8 days): a
    // longer one runs after this. Whoever waits longer checks the time when woken.
    static constexpr qint64 kMaxDelayMs = std::numeric_limits<int>::max();

    // Monotonic milliseconds.
    virtual qint64 now() const = 0;
    // Runs the action once after delayMs, at most kMaxDelayMs (0: on the next turn of the event loop, never
    // within this call). Cancelling the subscription before then drops it.
    virtual Subscription schedule(qint64 delayMs, std::function<void()> action) = 0;

    // Completes after delayMs.
    QCoro::Task<> sleep(qint64 delayMs);
};

} // namespace brevalo::rx
