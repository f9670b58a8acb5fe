#include "platform/windows/windows_sleep_monitor.h"

#include <QCoreApplication>
#include <QTimer>

#include <windows.h>

namespace brevalo {

WindowsSleepMonitor::WindowsSleepMonitor()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsSleepMonitor::~WindowsSleepMonitor()
{
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool WindowsSleepMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMRESUMEAUTOMATIC && handler_) {
        // Every top-level window gets the broadcast: one wake-up is told once, after the filter returns.
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [this] {
                pending_ = false;
                if (handler_)
                    handler_();
            });
        }
    }
    return false;
}

} // namespace brevalo
