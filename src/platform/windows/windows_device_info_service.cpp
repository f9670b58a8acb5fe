#include "platform/windows/windows_device_info_service.h"

#include <QSettings>

namespace brevalo {

QCoro::Task<std::optional<DeviceInfo>> WindowsDeviceInfoService::deviceInfo()
{
    const QSettings cryptography(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography"),
                                 QSettings::Registry64Format);
    const QVariant guid = cryptography.value(QStringLiteral("MachineGuid"));
    co_return DeviceInfo::create([&](DeviceInfo::Builder& b) {
        if (guid.isValid())
            b.uuid = guid.toString();
        b.localAppVersion = QStringLiteral("1.0.0");
        b.os = QStringLiteral("windows");
    });
}

} // namespace brevalo
