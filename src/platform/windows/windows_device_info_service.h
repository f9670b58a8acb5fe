#pragma once

#include "platform/device_info_service.h"

namespace brevalo {

// The machine identifier (MachineGuid) from the 64-bit view of the registry, also in a 32-bit process.
class WindowsDeviceInfoService : public DeviceInfoService {
public:
    QCoro::Task<std::optional<DeviceFacts>> deviceFacts() override;
};

} // namespace brevalo
