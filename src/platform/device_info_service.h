#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace brevalo {

// What the operating system tells about this computer, for its registration with the service.
struct DeviceFacts {
    enum class System { Windows, Macos };

    System system = System::Windows;
    // Windows: the machine GUID; macOS: the platform UUID. Absent when it cannot be read.
    std::optional<QString> identifier;
    // macOS only: the product version that users know ("14.2.1") and the hardware model ("MacBookPro18,3").
    std::optional<QString> osVersion;
    std::optional<QString> model;
};

// Only Windows and macOS describe this computer; elsewhere there is nothing to register.
class DeviceInfoService {
public:
    virtual ~DeviceInfoService() = default;
    virtual QCoro::Task<std::optional<DeviceFacts>> deviceFacts() = 0;
};

} // namespace brevalo
