#include "data/repositories/setting_repository_impl.h"

namespace brevalo {

SettingRepositoryImpl::SettingRepositoryImpl(std::shared_ptr<LocalDataSource> localDataSource)
    : localDataSource_(std::move(localDataSource)), team_(localDataSource_->teamStream().shareReplayLatest())
{}

rx::Stream<AppOptions> SettingRepositoryImpl::appOptionsStream()
{
    return localDataSource_->appOptionsStream();
}

QCoro::Task<AppOptions> SettingRepositoryImpl::appOptions()
{
    return localDataSource_->appOptions();
}

QCoro::Task<> SettingRepositoryImpl::saveThemeMode(ThemeMode themeMode)
{
    return saveOptionsWith(themeMode, std::nullopt);
}

QCoro::Task<> SettingRepositoryImpl::saveLocale(Locale locale)
{
    return saveOptionsWith(std::nullopt, std::move(locale));
}

// Read, change the given field, write: two saves started together may both read the same options, and
// the later write wins. Both come from the one drawer, one click at a time.
QCoro::Task<> SettingRepositoryImpl::saveOptionsWith(std::optional<ThemeMode> themeMode, std::optional<Locale> locale)
{
    auto reading = localDataSource_->appOptions();
    const AppOptions stored = co_await reading;
    const AppOptions changed = stored.copyWith(themeMode, locale);
    auto saving = localDataSource_->saveAppOptions(changed);
    co_await saving;
}

rx::Stream<std::optional<Team>> SettingRepositoryImpl::teamStream()
{
    return team_;
}

QCoro::Task<std::optional<Team>> SettingRepositoryImpl::team()
{
    return localDataSource_->team();
}

QCoro::Task<> SettingRepositoryImpl::saveTeam(Team team)
{
    auto saving = localDataSource_->saveTeam(team);
    co_await saving;
}

rx::Stream<bool> SettingRepositoryImpl::uploadRetryStream()
{
    return localDataSource_->uploadRetryStream();
}

QCoro::Task<> SettingRepositoryImpl::saveUploadRetry(bool on)
{
    auto saving = localDataSource_->saveUploadRetry(on);
    co_await saving;
}

rx::Stream<bool> SettingRepositoryImpl::uploadBlankFramesStream()
{
    return localDataSource_->uploadBlankFramesStream();
}

QCoro::Task<> SettingRepositoryImpl::saveUploadBlankFrames(bool on)
{
    auto saving = localDataSource_->saveUploadBlankFrames(on);
    co_await saving;
}

rx::Stream<bool> SettingRepositoryImpl::uploadOnlyChangedStream()
{
    return localDataSource_->uploadOnlyChangedStream();
}

QCoro::Task<> SettingRepositoryImpl::saveUploadOnlyChanged(bool on)
{
    auto saving = localDataSource_->saveUploadOnlyChanged(on);
    co_await saving;
}

rx::Stream<DisplayChoice> SettingRepositoryImpl::displayChoiceStream()
{
    return localDataSource_->displayChoiceStream();
}

QCoro::Task<> SettingRepositoryImpl::saveDisplayChoice(DisplayChoice choice)
{
    auto saving = localDataSource_->saveDisplayChoice(choice);
    co_await saving;
}

rx::Stream<std::optional<QString>> SettingRepositoryImpl::settingsWriteFailureStream()
{
    return localDataSource_->settingsWriteFailureStream();
}

} // namespace brevalo
