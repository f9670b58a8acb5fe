#include "platform/platform_factory.h"

#include "platform/common/null_services.h"
#include "platform/linux/dbus_display_wake_lock.h"
#include "platform/linux/xcb_shm_screen_capture_service.h"

namespace brevalo {

std::shared_ptr<DisplayWakeLock> createDisplayWakeLock()
{
    if (nullServiceRequested(QStringLiteral("wake_lock")))
        return std::make_shared<NullDisplayWakeLock>();
    return std::make_shared<DBusDisplayWakeLock>();
}

std::shared_ptr<LaunchAtStartupService> createLaunchAtStartupService()
{
    return std::make_shared<UnsupportedLaunchAtStartupService>();
}

std::shared_ptr<DeviceInfoService> createDeviceInfoService()
{
    return std::make_shared<NoDeviceInfoService>();
}

std::shared_ptr<ScreenCaptureService> createScreenCaptureService()
{
    return std::make_shared<XcbShmScreenCaptureService>();
}

QString trayIconAsset()
{
    return QStringLiteral("assets/graphics/tray_icon_original.png");
}

} // namespace brevalo
