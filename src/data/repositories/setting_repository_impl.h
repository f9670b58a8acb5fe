#pragma once

#include "data/local/local_data_source.h"
#include "data/repositories/setting_repository.h"

#include <memory>

namespace brevalo {

class SettingRepositoryImpl : public SettingRepository {
public:
    explicit SettingRepositoryImpl(std::shared_ptr<LocalDataSource> localDataSource);

    rx::Stream<AppOptions> appOptionsStream() override;
    QCoro::Task<AppOptions> appOptions() override;
    QCoro::Task<> saveThemeMode(ThemeMode themeMode) override;
    QCoro::Task<> saveLocale(Locale locale) override;

    rx::Stream<std::optional<Team>> teamStream() override;
    QCoro::Task<std::optional<Team>> team() override;
    QCoro::Task<> saveTeam(Team team) override;

    rx::Stream<bool> uploadRetryStream() override;
    QCoro::Task<> saveUploadRetry(bool on) override;
    rx::Stream<bool> uploadBlankFramesStream() override;
    QCoro::Task<> saveUploadBlankFrames(bool on) override;
    rx::Stream<bool> uploadOnlyChangedStream() override;
    QCoro::Task<> saveUploadOnlyChanged(bool on) override;
    rx::Stream<DisplayChoice> displayChoiceStream() override;
    QCoro::Task<> saveDisplayChoice(DisplayChoice choice) override;
    rx::Stream<std::optional<QString>> settingsWriteFailureStream() override;

private:
    QCoro::Task<> saveOptionsWith(std::optional<ThemeMode> themeMode, std::optional<Locale> locale);

    std::shared_ptr<LocalDataSource> localDataSource_;
    // Connected for the repository's whole life.
    rx::Stream<std::optional<Team>> team_;
};

} // namespace brevalo
