#include "app/app_setting.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "data/repositories/setting_repository_impl.h"
#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_team_stream_use_case.h"
#include "domain/save_locale_use_case.h"
#include "domain/save_team_use_case.h"
#include "domain/save_theme_mode_use_case.h"
#include "support/await.h"
#include "support/collected.h"
#include "support/in_memory_secret_store.h"
#include "support/temporary_preferences.h"

#include <gmock/gmock.h>

#include <QFile>

namespace brevalo {
namespace {

using test::await;
using test::Collected;
using testing::ElementsAre;

class SettingRepositoryTest : public testing::Test {
protected:
    QString storedOptions() const
    {
        QFile file(temporary.path);
        file.open(QIODevice::ReadOnly);
        const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString());
        return QString::fromStdString(json.at(PreferencesKeys::appOptions.toStdString()).get<std::string>());
    }

    test::TemporaryPreferences temporary;
    std::shared_ptr<LocalDataSource> local = std::make_shared<PreferencesDataSource>(
        temporary.open(), std::make_shared<test::InMemorySecretStore>(),
        std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt));
    std::shared_ptr<SettingRepository> repository = std::make_shared<SettingRepositoryImpl>(local);
};

TEST_F(SettingRepositoryTest, ThemeModeSavesKeepTheLocaleAndRepeatsAreNotDelivered)
{
    Collected<AppOptions> options(GetAppOptionsStreamUseCase(repository).call());
    EXPECT_THAT(options.values, ElementsAre(systemOptions())) << "nothing stored: follow the system";

    const auto saveThemeMode = std::make_shared<SaveThemeModeUseCase>(repository);
    EXPECT_TRUE(test::firstValue(saveThemeMode->call(ThemeMode::Dark)).isSuccess());
    // The whole stored text, keys in their order.
    EXPECT_EQ(storedOptions(), QStringLiteral(R"({"theme_mode":2,"language_code":"system","country_code":null})"));
    EXPECT_TRUE(test::firstValue(saveThemeMode->call(ThemeMode::Dark)).isSuccess());

    const auto saveLocale = std::make_shared<SaveLocaleUseCase>(repository);
    EXPECT_TRUE(test::firstValue(saveLocale->call(Locale{QStringLiteral("en"), QStringLiteral("GB")})).isSuccess());

    const AppOptions dark = AppOptions::of(ThemeMode::Dark, Locale{QStringLiteral("system"), std::nullopt});
    const AppOptions british = AppOptions::of(ThemeMode::Dark, Locale{QStringLiteral("en"), QStringLiteral("GB")});
    EXPECT_THAT(options.values, ElementsAre(systemOptions(), dark, british));
    // A listener that joins later gets the latest options first.
    Collected<AppOptions> late(GetAppOptionsStreamUseCase(repository).call());
    EXPECT_THAT(late.values, ElementsAre(british));
}

TEST_F(SettingRepositoryTest, AFailedSaveIsAFailureAndTheOptionsStay)
{
    // A store whose folder cannot exist (its parent is a file) fails every write.
    QFile blocker(temporary.directory.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto broken = std::make_shared<RxPreferences>(blocker.fileName() + QStringLiteral("/preferences.json"));
    const auto failing = std::make_shared<SettingRepositoryImpl>(std::make_shared<PreferencesDataSource>(
        broken, std::make_shared<test::InMemorySecretStore>(),
        std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt)));

    Collected<AppOptions> options(GetAppOptionsStreamUseCase(failing).call());
    const auto saveThemeMode = std::make_shared<SaveThemeModeUseCase>(failing);
    const auto result = test::firstValue(saveThemeMode->call(ThemeMode::Light));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->message(), QStringLiteral("Cannot save app options"));
    EXPECT_THAT(options.values, ElementsAre(systemOptions()));
}

TEST_F(SettingRepositoryTest, TheChosenTeamIsReplayedToEveryListener)
{
    const Team team = Team::create([](Team::Builder& b) {
        b.id = QStringLiteral("t1");
        b.name = QStringLiteral("One");
    });
    Collected<std::optional<Team>> early(GetTeamStreamUseCase(repository).call());
    const auto saveTeam = std::make_shared<SaveTeamUseCase>(repository);
    EXPECT_TRUE(test::firstValue(saveTeam->call(team)).isSuccess());
    Collected<std::optional<Team>> late(GetTeamStreamUseCase(repository).call());

    EXPECT_THAT(early.values, ElementsAre(std::nullopt, team));
    EXPECT_THAT(late.values, ElementsAre(team));
    EXPECT_EQ(await(repository->team()), team);
}

} // namespace
} // namespace brevalo
