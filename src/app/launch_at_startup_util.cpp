#include "app/launch_at_startup_util.h"

#include "platform/launch_at_startup_service.h"

namespace brevalo {

LaunchAtStartupUtil::LaunchAtStartupUtil(std::shared_ptr<LaunchAtStartupService> service, QString executablePath)
    : service_(std::move(service)), executablePath_(std::move(executablePath))
{}

bool LaunchAtStartupUtil::isSupport() const
{
    return service_->isSupported();
}

void LaunchAtStartupUtil::init()
{
    if (isSupport())
        service_->setup(QString::fromLatin1(appName), executablePath_);
}

QCoro::Task<> LaunchAtStartupUtil::enable(bool on)
{
    if (!isSupport())
        co_return;
    if (on)
        co_await service_->enable();
    else
        co_await service_->disable();
}

QCoro::Task<std::optional<bool>> LaunchAtStartupUtil::isEnable()
{
    if (!isSupport())
        co_return std::nullopt;
    co_return co_await service_->isEnabled();
}

} // namespace brevalo
