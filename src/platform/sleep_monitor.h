#pragma once

#include <functional>

namespace brevalo {

// Tells when the computer wakes up from sleep or hibernation. Timers stand still while it sleeps, so what
// fell due meanwhile is the program's to catch up on.
class SleepMonitor {
public:
    virtual ~SleepMonitor() = default;
    // Called on the event loop once per wake-up; replaces an earlier handler.
    virtual void setResumeHandler(std::function<void()> handler) = 0;
};

} // namespace brevalo
