#include "utils/streams/qt_scheduler.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace brevalo::rx {
namespace {

using TimerState = detail::SubscriptionState;

} // namespace

QtScheduler::QtScheduler() : owner_(std::make_unique<QObject>())
{
    clock_.start();
}

qint64 QtScheduler::now() const
{
    return clock_.elapsed();
}

Subscription QtScheduler::schedule(qint64 delayMs, std::function<void()> action)
{
    auto state = std::make_shared<TimerState>();
    auto* timer = new QTimer(owner_.get());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    const qint64 bounded = std::clamp<qint64>(delayMs, 0, kMaxDelayMs);
    timer->setInterval(static_cast<int>(bounded));
    // The timer's connection owns the state until the timer goes (fired, cancelled, or with the scheduler).
    QObject::connect(timer, &QTimer::timeout, timer, [state, action = std::move(action)] {
        if (!state->active)
            return;
        state->close();
        action();
    });
    state->addTeardown([timer = QPointer<QTimer>(timer)] {
        if (timer)
            timer->deleteLater();
    });
    timer->start();
    return Subscription(state);
}

} // namespace brevalo::rx
