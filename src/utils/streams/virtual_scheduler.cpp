#include "utils/streams/virtual_scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace brevalo::rx {

struct VirtualScheduler::Entry : detail::SubscriptionState {
    std::function<void()> action;
    // A cancelled action is dropped at once: it may hold what holds this entry.
    void releaseListener() override { action = nullptr; }
};

Subscription VirtualScheduler::schedule(qint64 delayMs, std::function<void()> action)
{
    auto entry = std::make_shared<Entry>();
    entry->action = std::move(action);
    // Bounded as the real timers are, so that a test meets what a long wait meets.
    queue_.emplace(std::make_pair(now_ + std::clamp<qint64>(delayMs, 0, kMaxDelayMs), sequence_++), entry);
    return Subscription(entry);
}

bool VirtualScheduler::runNextDueBy(qint64 time)
{
    while (!queue_.empty()) {
        auto first = queue_.begin();
        if (first->first.first > time)
            return false;
        const qint64 due = first->first.first;
        const auto entry = first->second;
        queue_.erase(first);
        if (!entry->active)
            continue;
        now_ = due;
        auto action = std::move(entry->action);
        entry->close();
        action();
        return true;
    }
    return false;
}

void VirtualScheduler::advanceBy(qint64 ms, int maxActions)
{
    const qint64 target = now_ + ms;
    int ran = 0;
    while (runNextDueBy(target)) {
        if (++ran > maxActions)
            throw std::runtime_error("virtual time does not advance: too many actions at one instant");
    }
    now_ = target;
}

int VirtualScheduler::runDue(int maxActions)
{
    int ran = 0;
    while (ran < maxActions && runNextDueBy(now_))
        ++ran;
    return ran;
}

std::optional<qint64> VirtualScheduler::nextDue() const
{
    for (const auto& [key, entry] : queue_)
        if (entry->active)
            return key.first;
    return std::nullopt;
}

std::size_t VirtualScheduler::pending() const
{
    std::size_t count = 0;
    for (const auto& [key, entry] : queue_)
        if (entry->active)
            ++count;
    return count;
}

} // namespace brevalo::rx
