#pragma once

#include "platform/device_info_service.h"

namespace brevalo::test {

// Describes this computer as a Windows machine, so that a registration reaches the service.
class FixedDeviceInfo : public DeviceInfoService {
public:
    QCoro::Task<std::optional<DeviceFacts>> deviceFacts() override
    {
        DeviceFacts facts;
        facts.identifier = QStringLiteral("machine-guid");
        co_return facts;
    }
};

} // namespace brevalo::test
