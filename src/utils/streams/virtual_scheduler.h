#pragma once

#include "utils/streams/scheduler.h"

#include <map>
#include <memory>
#include <optional>

namespace brevalo::rx {

// Time that moves only when told: advanceBy runs every action that falls due, in time order (actions due
// at the same time in the order they were scheduled), including those that actions schedule meanwhile.
class VirtualScheduler : public Scheduler {
public:
    qint64 now() const override { return now_; }
    Subscription schedule(qint64 delayMs, std::function<void()> action) override;

    // Runs what is due within the next `ms`; throws if more than maxActions run (a timer loop at one
    // instant, such as a zero period, never lets time advance).
    void advanceBy(qint64 ms, int maxActions = 100000);
    // Runs only the actions due now, at most maxActions of them; returns how many ran.
    int runDue(int maxActions = 1);
    std::size_t pending() const;
    // When the earliest action still to run falls due; none when nothing is scheduled.
    std::optional<qint64> nextDue() const;

private:
    struct Entry;
    bool runNextDueBy(qint64 time);

    qint64 now_ = 0;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<qint64, std::uint64_t>, std::shared_ptr<Entry>> queue_;
};

} // namespace brevalo::rx
