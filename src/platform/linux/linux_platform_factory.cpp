#include "platform/platform_factory.h"

#include "platform/common/display_wake_locks.h"
#include "platform/common/null_services.h"
#include "platform/linux/capture_backend.h"
#include "platform/linux/dbus_display_wake_lock.h"
#include "platform/linux/linux_screen_lock_monitor.h"
#include "platform/linux/logind_sleep_monitor.h"
#include "platform/linux/portal_screen_capture_service.h"
#include "platform/linux/x11_screen_saver_suspension.h"
#include "platform/linux/xcb_shm_screen_capture_service.h"
#include "platform/linux/xdg_autostart_service.h"
#include "utils/log_categories.h"

#include <QGuiApplication>

#include <malloc.h>
#include <xcb/xcb.h>

namespace brevalo {

std::shared_ptr<DisplayWakeLock> createDisplayWakeLock()
{
    if (nullServiceRequested(QStringLiteral("wake_lock")))
        return std::make_shared<NullDisplayWakeLock>();
    // The desktop's service where one answers, and on X11 the server's own saver, which a kiosk without a
    // desktop has and which no service holds off there.
    return std::make_shared<DisplayWakeLocks>(std::vector<std::shared_ptr<DisplayWakeLock>>{
        std::make_shared<DBusDisplayWakeLock>(), std::make_shared<X11ScreenSaverSuspension>()});
}

std::shared_ptr<LaunchAtStartupService> createLaunchAtStartupService()
{
    if (nullServiceRequested(QStringLiteral("launch_at_startup")))
        return std::make_shared<UnsupportedLaunchAtStartupService>();
    return std::make_shared<XdgAutostartService>();
}

std::shared_ptr<DeviceInfoService> createDeviceInfoService()
{
    return std::make_shared<NoDeviceInfoService>();
}

std::shared_ptr<ScreenCaptureService> createScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants)
{
    const CaptureBackend backend = chooseCaptureBackend(
        qEnvironmentVariable("BREVALO_CAPTURE"), qGuiApp ? QGuiApplication::platformName() : QString(),
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
        [] { return ScreenCastPortal::version(QDBusConnection::sessionBus(), std::chrono::seconds(3)) > 0; });
    if (backend == CaptureBackend::Portal) {
        qCInfo(lcCapture) << "capturing through the screen-cast portal";
        return std::make_shared<PortalScreenCaptureService>(std::move(grants));
    }
    return std::make_shared<XcbShmScreenCaptureService>();
}

std::shared_ptr<SleepMonitor> createSleepMonitor()
{
    return std::make_shared<LogindSleepMonitor>();
}

std::shared_ptr<ScreenLockMonitor> createScreenLockMonitor()
{
    return std::make_shared<LinuxScreenLockMonitor>();
}

QString trayIconAsset()
{
    return QStringLiteral("assets/graphics/tray_icon_original.png");
}

void tuneProcessMemory()
{
    // glibc raises its mmap threshold to the size of the largest block freed, up to 32 MiB: after the
    // first capture every 33 MB frame comes from the heap arenas, which keep the freed space (75 MiB more
    // after ten 4K cycles). A fixed threshold turns the adjustment off: frames are mapped and returned.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

bool displayConnectionLost()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

} // namespace brevalo
