#pragma once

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

} // namespace brevalo
