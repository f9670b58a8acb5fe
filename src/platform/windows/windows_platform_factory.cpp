#include "platform/platform_factory.h"

#include "platform/common/null_services.h"
#include "platform/windows/windows_device_info_service.h"
#include "platform/windows/windows_display_wake_lock.h"
#include "platform/windows/windows_launch_at_startup_service.h"
#include "platform/windows/windows_screen_capture_service.h"
#include "platform/windows/windows_screen_lock_monitor.h"
#include "platform/windows/windows_sleep_monitor.h"

namespace brevalo {

std::shared_ptr<DisplayWakeLock> createDisplayWakeLock()
{
    if (nullServiceRequested(QStringLiteral("wake_lock")))
        return std::make_shared<NullDisplayWakeLock>();
    return std::make_shared<WindowsDisplayWakeLock>();
}

std::shared_ptr<LaunchAtStartupService> createLaunchAtStartupService()
{
    if (nullServiceRequested(QStringLiteral("launch_at_startup")))
        return std::make_shared<UnsupportedLaunchAtStartupService>();
    return std::make_shared<WindowsLaunchAtStartupService>();
}

std::shared_ptr<DeviceInfoService> createDeviceInfoService()
{
    return std::make_shared<WindowsDeviceInfoService>();
}

std::shared_ptr<ScreenCaptureService> createScreenCaptureService(std::shared_ptr<CaptureGrantStore>)
{
    return std::make_shared<WindowsScreenCaptureService>();
}

std::shared_ptr<SleepMonitor> createSleepMonitor()
{
    return std::make_shared<WindowsSleepMonitor>();
}

std::shared_ptr<ScreenLockMonitor> createScreenLockMonitor()
{
    return std::make_shared<WindowsScreenLockMonitor>();
}

QString trayIconAsset()
{
    return QStringLiteral("assets/graphics/tray_icon_original.ico");
}

} // namespace brevalo

namespace brevalo {

// Windows ends a session through window messages, which Qt turns into an orderly quit already.
void quitOnTerminationRequest() {}

void tuneProcessMemory()
{
    // The system allocator returns large blocks by itself.
}

bool displayConnectionLost()
{
    // The window server does not go away under a running session here.
    return false;
}

} // namespace brevalo
