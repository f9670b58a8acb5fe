#include "platform/windows/windows_device_info_service.h"

#include <QSettings>

namespace brevalo {

QCoro::Task<std::optional<DeviceFacts>> WindowsDeviceInfoService::deviceFacts()
{
    const QSettings cryptography(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography"),
                                 QSettings::Registry64Format);
    const QString guid = cryptography.value(QStringLiteral("MachineGuid")).toString();
    DeviceFacts facts;
    facts.system = DeviceFacts::System::Windows;
    if (!guid.isEmpty())
        facts.identifier = guid;
    co_return facts;
}

} // namespace brevalo
