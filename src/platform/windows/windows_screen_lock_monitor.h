#pragma once

#include "platform/screen_lock_monitor.h"

namespace brevalo {

// Windows tells a window that registered for it when the session locks and unlocks
// (WM_WTSSESSION_CHANGE), and when the console's display goes off and on (the power setting
// GUID_CONSOLE_DISPLAY_STATE). The window is a message-only one of its own, which Qt's event loop serves.
class WindowsScreenLockMonitor : public ScreenLockMonitor {
public:
    WindowsScreenLockMonitor();
    ~WindowsScreenLockMonitor() override;

    WindowsScreenLockMonitor(const WindowsScreenLockMonitor&) = delete;
    WindowsScreenLockMonitor& operator=(const WindowsScreenLockMonitor&) = delete;

    State state() override;
    void setChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // For the window procedure.
    void sessionLocked(bool locked);
    void displayOn(bool on);

private:
    void changed();

    std::function<void()> handler_;
    void* window_ = nullptr;
    void* displayNotification_ = nullptr;
    bool locked_ = false;
    bool displayOn_ = true;
};

} // namespace brevalo
