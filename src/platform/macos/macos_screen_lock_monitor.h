#pragma once

#include "platform/screen_lock_monitor.h"

namespace brevalo {

// macOS announces the lock and the unlock ("com.apple.screenIsLocked", "com.apple.screenIsUnlocked") on
// the distributed notification centre, and the session's dictionary says whether the screen is locked
// now; the display's sleep comes from the workspace's screensDidSleep and screensDidWake.
class MacosScreenLockMonitor : public ScreenLockMonitor {
public:
    MacosScreenLockMonitor();
    ~MacosScreenLockMonitor() override;

    MacosScreenLockMonitor(const MacosScreenLockMonitor&) = delete;
    MacosScreenLockMonitor& operator=(const MacosScreenLockMonitor&) = delete;

    State state() override;
    void setChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    std::function<void()> handler_;
    void* observers_ = nullptr;
    bool displayAsleep_ = false;
};

} // namespace brevalo
