#pragma once

#include "platform/sleep_monitor.h"

#include <QDBusConnection>
#include <QObject>

namespace brevalo {

// Follows systemd-logind's PrepareForSleep signal on the system bus; its argument false means the system
// has just woken up. Only the bus name's owner (logind, a system service) is listened to.
class LogindSleepMonitor : public QObject, public SleepMonitor {
    Q_OBJECT

public:
    static constexpr char service[] = "org.freedesktop.login1";
    static constexpr char path[] = "/org/freedesktop/login1";
    static constexpr char interface[] = "org.freedesktop.login1.Manager";

    explicit LogindSleepMonitor(QDBusConnection bus = QDBusConnection::systemBus());

    void setResumeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // Whether the signal could be subscribed to (no system bus in a container, say).
    bool listening() const { return listening_; }

private Q_SLOTS:
    void onPrepareForSleep(bool start);

private:
    std::function<void()> handler_;
    bool listening_ = false;
};

} // namespace brevalo
