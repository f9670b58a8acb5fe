#include "app/launch_at_startup_util.h"

#include "data/local/local_data_source.h"
#include "platform/launch_at_startup_service.h"
#include "utils/log_categories.h"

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
    if (isSupport() && !setUp_) {
        service_->setup(QString::fromLatin1(appName), executablePath_);
        setUp_ = true;
    }
}

QCoro::Task<> LaunchAtStartupUtil::enable(bool on)
{
    if (!isSupport())
        co_return;
    init();
    if (on)
        co_await service_->enable();
    else
        co_await service_->disable();
}

QCoro::Task<std::optional<bool>> LaunchAtStartupUtil::isEnable()
{
    if (!isSupport())
        co_return std::nullopt;
    init();
    co_return co_await service_->isEnabled();
}

QCoro::Task<> LaunchAtStartupUtil::registerOnFirstStart(LocalDataSource& local)
{
    const bool firstTime = (co_await local.isFirstTime()).value_or(true);
    qCDebug(lcApp) << "LaunchAtStartupUtil::registerOnFirstStart" << firstTime;
    if (!firstTime)
        co_return;
    init();
    try {
        if (isSupport() && !co_await service_->isRegistered())
            co_await service_->enable();
    } catch (const std::exception& error) {
        qCWarning(lcApp) << "launch at login could not be turned on:" << error.what();
    }
    try {
        co_await local.saveFirstTime(false);
    } catch (const std::exception& error) {
        qCWarning(lcApp) << "the first start could not be stored:" << error.what();
    }
}

} // namespace brevalo
