#pragma once

#include "utils/streams/scheduler.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

namespace brevalo::rx {

// Real time: precise single-shot QTimers on the calling thread's event loop.
class QtScheduler : public Scheduler {
public:
    QtScheduler();

    qint64 now() const override;
    Subscription schedule(qint64 delayMs, std::function<void()> action) override;

private:
    QElapsedTimer clock_;
    // Parent of the pending timers, so that none outlives the scheduler.
    std::unique_ptr<QObject> owner_;
};

} // namespace brevalo::rx
