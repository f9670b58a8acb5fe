#pragma once

#include "platform/launch_at_startup_service.h"

namespace brevalo {

// The application bundle as the user's login item, through ServiceManagement's main-app service (macOS 13
// and later; earlier systems report it unsupported). The system starts a login item without arguments.
class MacosLoginItemService : public LaunchAtStartupService {
public:
    bool isSupported() const override;
    void setup(const QString&, const QString&) override {}
    QCoro::Task<> enable() override;
    QCoro::Task<> disable() override;
    QCoro::Task<bool> isEnabled() override;
};

} // namespace brevalo
