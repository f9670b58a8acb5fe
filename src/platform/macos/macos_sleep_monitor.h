#pragma once

#include "platform/sleep_monitor.h"

namespace brevalo {

// NSWorkspaceDidWakeNotification from the shared workspace's notification centre.
class MacosSleepMonitor : public SleepMonitor {
public:
    MacosSleepMonitor();
    ~MacosSleepMonitor() override;

    void setResumeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    std::function<void()> handler_;
    void* observer_ = nullptr;
};

} // namespace brevalo
