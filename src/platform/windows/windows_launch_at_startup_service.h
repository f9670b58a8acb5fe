#pragma once

#include "platform/launch_at_startup_service.h"

namespace brevalo {

// The current user's Run key: HKCU\Software\Microsoft\Windows\CurrentVersion\Run.
class WindowsLaunchAtStartupService : public LaunchAtStartupService {
public:
    bool isSupported() const override { return true; }
    void setup(const QString& appName, const QString& executablePath) override;
    QCoro::Task<> enable() override;
    QCoro::Task<> disable() override;
    QCoro::Task<bool> isEnabled() override;

private:
    QString appName_;
    QString program_;
    QString command_;
};

} // namespace brevalo
