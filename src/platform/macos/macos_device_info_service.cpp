#include "platform/macos/macos_device_info_service.h"

#include <IOKit/IOKitLib.h>
#include <QSysInfo>
#include <sys/sysctl.h>

namespace brevalo {
namespace {

QString sysctlText(const char* name)
{
    size_t size = 0;
    if (sysctlbyname(name, nullptr, &size, nullptr, 0) != 0 || size == 0)
        return {};
    QByteArray value(qsizetype(size), '\0');
    if (sysctlbyname(name, value.data(), &size, nullptr, 0) != 0)
        return {};
    return QString::fromUtf8(value.constData());
}

QString platformUuid()
{
    const io_service_t expert =
        IOServiceGetMatchingService(kIOMainPortDefault, IOServiceMatching("IOPlatformExpertDevice"));
    if (!expert)
        return {};
    QString uuid;
    if (const auto property =
            IORegistryEntryCreateCFProperty(expert, CFSTR("IOPlatformUUID"), kCFAllocatorDefault, 0)) {
        char buffer[128] = {};
        if (CFStringGetCString(static_cast<CFStringRef>(property), buffer, sizeof buffer, kCFStringEncodingUTF8))
            uuid = QString::fromUtf8(buffer);
        CFRelease(property);
    }
    IOObjectRelease(expert);
    return uuid;
}

std::optional<QString> unlessEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QCoro::Task<std::optional<DeviceFacts>> MacosDeviceInfoService::deviceFacts()
{
    DeviceFacts facts;
    facts.system = DeviceFacts::System::Macos;
    facts.identifier = unlessEmpty(platformUuid());
    // The version users know ("14.2.1"), not the Darwin kernel release ("23.2.0").
    facts.osVersion = unlessEmpty(QSysInfo::productVersion());
    facts.model = unlessEmpty(sysctlText("hw.model"));
    co_return facts;
}

} // namespace brevalo
