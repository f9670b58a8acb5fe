#include "platform/windows/windows_launch_at_startup_service.h"

#include <QDir>
#include <QSettings>

namespace brevalo {
namespace {

QSettings runKey()
{
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                     QSettings::NativeFormat);
}

} // namespace

void WindowsLaunchAtStartupService::setup(const QString& appName, const QString& executablePath)
{
    appName_ = appName;
    // Quoted: the path may contain spaces ("C:\Program Files\...").
    command_ = u'"' + QDir::toNativeSeparators(executablePath) + u'"';
}

QCoro::Task<> WindowsLaunchAtStartupService::enable()
{
    runKey().setValue(appName_, command_);
    co_return;
}

QCoro::Task<> WindowsLaunchAtStartupService::disable()
{
    runKey().remove(appName_);
    co_return;
}

QCoro::Task<bool> WindowsLaunchAtStartupService::isEnabled()
{
    co_return runKey().value(appName_).toString() == command_;
}

} // namespace brevalo
