#include "platform/linux/logind_sleep_monitor.h"

#include "utils/log_categories.h"

#include <QDBusError>

namespace brevalo {

LogindSleepMonitor::LogindSleepMonitor(QDBusConnection bus)
{
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "no system bus: wake-ups from sleep are not noticed";
        return;
    }
    listening_ = bus.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface),
                             QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    if (!listening_)
        qCDebug(lcPlatform) << "PrepareForSleep cannot be followed:" << bus.lastError().message();
}

void LogindSleepMonitor::onPrepareForSleep(bool start)
{
    qCDebug(lcPlatform) << (start ? "the system goes to sleep" : "the system woke up");
    if (!start && handler_)
        handler_();
}

} // namespace brevalo
