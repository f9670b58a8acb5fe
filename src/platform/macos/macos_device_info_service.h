#pragma once

#include "platform/device_info_service.h"

namespace brevalo {

// The system GUID (IOPlatformUUID), the hardware model identifier (hw.model) and the release text of
// the operating system.
class MacosDeviceInfoService : public DeviceInfoService {
public:
    QCoro::Task<std::optional<DeviceFacts>> deviceFacts() override;
};

} // namespace brevalo
