#pragma once

#include "platform/display_wake_lock.h"

#include <memory>
#include <vector>

namespace brevalo {

// Several ways of keeping the display awake at once (a desktop's service, the X server's own saver), each
// where it applies.
class DisplayWakeLocks : public DisplayWakeLock {
public:
    explicit DisplayWakeLocks(std::vector<std::shared_ptr<DisplayWakeLock>> locks) : locks_(std::move(locks)) {}

    QCoro::Task<> enable() override
    {
        for (const auto& lock : locks_)
            co_await lock->enable();
    }
    void setCapturing(bool capturing) override
    {
        for (const auto& lock : locks_)
            lock->setCapturing(capturing);
    }

private:
    std::vector<std::shared_ptr<DisplayWakeLock>> locks_;
};

} // namespace brevalo
