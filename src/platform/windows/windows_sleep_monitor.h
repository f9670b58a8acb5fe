#pragma once

#include "platform/sleep_monitor.h"

#include <QAbstractNativeEventFilter>

namespace brevalo {

// Windows sends WM_POWERBROADCAST to every top-level window; PBT_APMRESUMEAUTOMATIC comes with every
// wake-up, also one that no user sees (a wake timer).
class WindowsSleepMonitor : public SleepMonitor, public QAbstractNativeEventFilter {
public:
    WindowsSleepMonitor();
    ~WindowsSleepMonitor() override;

    void setResumeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> handler_;
    bool pending_ = false;
};

} // namespace brevalo
