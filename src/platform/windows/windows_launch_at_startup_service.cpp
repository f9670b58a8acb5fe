#include "platform/windows/windows_launch_at_startup_service.h"

#include <QDir>
#include <QSettings>

#include <stdexcept>

namespace brevalo {
namespace {

QSettings runKey()
{
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                     QSettings::NativeFormat);
}

// Writes through to the registry now and fails when the registry refused (a policy-locked key, for one),
// so that the caller does not record as done what was not done.
void commit(QSettings& key, const char* what)
{
    key.sync();
    if (key.status() != QSettings::NoError)
        throw std::runtime_error(std::string("cannot ") + what + " the Run registry entry");
}

} // namespace

void WindowsLaunchAtStartupService::setup(const QString& appName, const QString& executablePath)
{
    appName_ = appName;
    // Quoted: the path may contain spaces ("C:\Program Files\..."). Started at log-in, the program goes
    // to the tray when it has what it needs to capture.
    program_ = u'"' + QDir::toNativeSeparators(executablePath) + u'"';
    command_ = program_ + QStringLiteral(" --background");
}

QCoro::Task<> WindowsLaunchAtStartupService::enable()
{
    QSettings key = runKey();
    key.setValue(appName_, command_);
    commit(key, "write");
    co_return;
}

QCoro::Task<> WindowsLaunchAtStartupService::disable()
{
    QSettings key = runKey();
    key.remove(appName_);
    commit(key, "remove");
    co_return;
}

QCoro::Task<bool> WindowsLaunchAtStartupService::isEnabled()
{
    // An entry of an earlier version started the program without the argument.
    const QString value = runKey().value(appName_).toString();
    co_return value == command_ || value == program_;
}

} // namespace brevalo
