#include "platform/platform_factory.h"

#include "platform/common/null_services.h"
#include "platform/macos/macos_device_info_service.h"
#include "platform/macos/macos_display_wake_lock.h"
#include "platform/macos/macos_login_item_service.h"
#include "platform/macos/macos_screen_capture_service.h"
#include "platform/macos/macos_screen_lock_monitor.h"
#include "platform/macos/macos_sleep_monitor.h"

namespace brevalo {

std::shared_ptr<DisplayWakeLock> createDisplayWakeLock()
{
    if (nullServiceRequested(QStringLiteral("wake_lock")))
        return std::make_shared<NullDisplayWakeLock>();
    return std::make_shared<MacosDisplayWakeLock>();
}

// Launch at login is offered on Windows only.
std::shared_ptr<LaunchAtStartupService> createLaunchAtStartupService()
{
    if (nullServiceRequested(QStringLiteral("launch_at_startup")))
        return std::make_shared<UnsupportedLaunchAtStartupService>();
    return std::make_shared<MacosLoginItemService>();
}

std::shared_ptr<DeviceInfoService> createDeviceInfoService()
{
    return std::make_shared<MacosDeviceInfoService>();
}

std::shared_ptr<ScreenCaptureService> createScreenCaptureService(std::shared_ptr<CaptureGrantStore>)
{
    return std::make_shared<MacosScreenCaptureService>();
}

std::shared_ptr<SleepMonitor> createSleepMonitor()
{
    return std::make_shared<MacosSleepMonitor>();
}

std::shared_ptr<ScreenLockMonitor> createScreenLockMonitor()
{
    return std::make_shared<MacosScreenLockMonitor>();
}

QString trayIconAsset()
{
    return QStringLiteral("assets/graphics/tray_icon_original.png");
}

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
