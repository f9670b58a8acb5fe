#pragma once

#include "data/models/device_info.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The description of this computer that is registered with the service. Only Windows and macOS have
// one; elsewhere there is nothing to register.
class DeviceInfoService {
public:
    virtual ~DeviceInfoService() = default;
    virtual QCoro::Task<std::optional<DeviceInfo>> deviceInfo() = 0;
};

} // namespace brevalo
