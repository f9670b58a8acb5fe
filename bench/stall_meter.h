#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace brevalo {

// The longest gap between the ticks of a 1 ms timer on the UI thread, beyond the millisecond itself.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ > 0)
                longest_ = qMax(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        longest_ = 0;
        last_ = 0;
        clock_.start();
        timer_.start();
    }
    double stopMs()
    {
        timer_.stop();
        return qMax(0.0, double(longest_) / 1e6 - 1.0);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace brevalo
