#pragma once

#include "platform/device_info_service.h"
#include "platform/display_wake_lock.h"
#include "platform/launch_at_startup_service.h"

namespace brevalo {

// For systems without the service, and for tests.
class NullDisplayWakeLock : public DisplayWakeLock {
public:
    QCoro::Task<> enable() override { co_return; }
};

class UnsupportedLaunchAtStartupService : public LaunchAtStartupService {
public:
    bool isSupported() const override { return false; }
    void setup(const QString&, const QString&) override {}
    QCoro::Task<> enable() override { co_return; }
    QCoro::Task<> disable() override { co_return; }
    QCoro::Task<bool> isEnabled() override { co_return false; }
};

// Systems without a device description to register.
class NoDeviceInfoService : public DeviceInfoService {
public:
    QCoro::Task<std::optional<DeviceFacts>> deviceFacts() override { co_return std::nullopt; }
};

} // namespace brevalo
