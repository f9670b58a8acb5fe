#include "app/app_setting.h"
#include "data/exceptions/local_data_source_exception.h"
#include "data/json_serializable.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "data/remote/graphql/token_authorization.h"
#include "support/await.h"
#include "support/collected.h"
#include "support/in_memory_secret_store.h"
#include "support/private_file_check.h"
#include "support/stored_token.h"
#include "support/temporary_preferences.h"
#include "support/unwritable_folder.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

namespace brevalo {
namespace {

using test::await;
using test::Collected;
using test::InMemorySecretStore;
using testing::ElementsAre;

Token token(const char* access)
{
    return test::storedToken(access);
}

Team team(const char* id)
{
    return Team::create([&](Team::Builder& b) { b.id = QString::fromLatin1(id); });
}

class PreferencesDataSourceTest : public testing::Test {
protected:
    explicit PreferencesDataSourceTest(InMemorySecretStore::Mode mode = InMemorySecretStore::Mode::Working)
        : secrets(std::make_shared<InMemorySecretStore>(mode))
    {}

    test::TemporaryPreferences temporary;
    std::shared_ptr<RxPreferences> file = temporary.open();
    std::shared_ptr<InMemorySecretStore> secrets;
    std::shared_ptr<rx::BehaviorSubject<std::optional<UserInfo>>> userInfo =
        std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt);
    PreferencesDataSource store{file, secrets, userInfo};
};

TEST_F(PreferencesDataSourceTest, FreshInstallationReadsAsAbsentAndDefaults)
{
    EXPECT_EQ(await(store.token()), std::nullopt);
    EXPECT_EQ(await(store.tokenTime()), std::nullopt);
    EXPECT_EQ(await(store.team()), std::nullopt);
    EXPECT_EQ(await(store.assetCapture()), std::nullopt);
    EXPECT_EQ(await(store.isFirstTime()), std::nullopt);
    EXPECT_EQ(await(store.appOptions()), systemOptions());
    Collected<std::optional<UserInfo>> users(store.userInfoStream());
    EXPECT_THAT(users.values, ElementsAre(std::nullopt));
}

TEST_F(PreferencesDataSourceTest, UnreadableValuesReadAsAbsentAndStreamsGoOn)
{
    file->setString(PreferencesKeys::token, QStringLiteral("not json"));
    file->setString(PreferencesKeys::updateTokenTime, QStringLiteral("yesterday"));
    file->setInt(PreferencesKeys::team, 5);
    file->setString(PreferencesKeys::appOptions, QStringLiteral("[]"));
    EXPECT_EQ(await(store.token()), std::nullopt);
    EXPECT_EQ(await(store.tokenTime()), -1);
    EXPECT_EQ(await(store.team()), std::nullopt);
    EXPECT_EQ(await(store.appOptions()), systemOptions());

    Collected<std::optional<Token>> tokens(store.tokenStream());
    Collected<std::optional<Team>> teams(store.teamStream());
    test::processEventsUntil([&] { return !tokens.values.empty(); });
    await(store.saveToken(token("a")));
    await(store.saveTeam(team("t")));
    EXPECT_THAT(tokens.values, ElementsAre(std::nullopt, token("a")));
    EXPECT_THAT(teams.values, ElementsAre(std::nullopt, team("t")));
}

TEST_F(PreferencesDataSourceTest, StreamsRedeliverEqualWritesAndRemovals)
{
    Collected<std::optional<Team>> teams(store.teamStream());
    await(store.saveTeam(team("t")));
    await(store.saveTeam(team("t")));
    EXPECT_THAT(teams.values, ElementsAre(std::nullopt, team("t"), team("t")));

    const auto selection = AssetCapture::fromProperties(Asset::create([](auto& b) { b.id = QStringLiteral("a"); }));
    Collected<std::optional<AssetCapture>> captures(store.assetCaptureStream());
    await(store.saveAssetCapture(selection));
    await(store.saveAssetCapture(std::nullopt));
    EXPECT_THAT(captures.values, ElementsAre(std::nullopt, selection, std::nullopt));
    EXPECT_EQ(await(store.assetCapture()), std::nullopt);

    Collected<AppOptions> options(store.appOptionsStream());
    const AppOptions dark = systemOptions().copyWith(ThemeMode::Dark);
    await(store.saveAppOptions(dark));
    EXPECT_THAT(options.values, ElementsAre(systemOptions(), dark));
}

// The display is kept by what it is, so that it is found again on another connector; a value that is not a
// choice's form (edited by hand, written by another version) reads as the primary display, whole.
TEST_F(PreferencesDataSourceTest, TheDisplayChoiceIsStoredByWhatTheDisplayIs)
{
    EXPECT_EQ(await(store.displayChoice()), DisplayChoice{});
    const DisplayChoice wall{DisplayIdentity{QStringLiteral("DP-2"), QStringLiteral("SAM"), QStringLiteral("QM55R"),
                                             QStringLiteral("H4ZR100")},
                             QRect(0, 100, 1280, 720), std::nullopt};
    Collected<DisplayChoice> choices(store.displayChoiceStream());
    await(store.saveDisplayChoice(wall));
    EXPECT_THAT(choices.values, ElementsAre(DisplayChoice{}, wall));
    EXPECT_EQ(file->getString(PreferencesKeys::displayChoice),
              QStringLiteral(R"({"display":{"name":"DP-2","manufacturer":"SAM","model":"QM55R",)"
                             R"("serialNumber":"H4ZR100"},"region":{"x":0,"y":100,"width":1280,"height":720}})"));
    // The display's size once seen, beside its identity, where earlier versions (which read the display's
    // members by name) leave it alone.
    DisplayChoice seen = wall;
    seen.displaySize = QSize(1920, 1080);
    await(store.saveDisplayChoice(seen));
    EXPECT_EQ(file->getString(PreferencesKeys::displayChoice),
              QStringLiteral(R"({"display":{"name":"DP-2","manufacturer":"SAM","model":"QM55R",)"
                             R"("serialNumber":"H4ZR100","width":1920,"height":1080},)"
                             R"("region":{"x":0,"y":100,"width":1280,"height":720}})"));
    EXPECT_EQ(await(store.displayChoice()), seen);
    file->setString(PreferencesKeys::displayChoice,
                    QStringLiteral(R"({"display":{"name":"DP-2","width":"wide","height":-3},"region":null})"));
    EXPECT_EQ(await(store.displayChoice()).displaySize, std::nullopt) << "a size that is none is dropped";
    const DisplayChoice byModel{DisplayIdentity{{}, {}, QStringLiteral("QM55R"), {}}, std::nullopt, std::nullopt};
    file->setString(PreferencesKeys::displayChoice, QStringLiteral(R"({"display":{"model":"QM55R"}})"));
    EXPECT_EQ(await(store.displayChoice()), byModel) << "a missing part reads as empty";

    const char* unreadable[] = {
        "[]",
        R"({"display":{"name":5}})",
        R"({"display":{"manufacturer":"SAM"}})",
        R"({"display":"DP-2"})",
        R"({"region":{"x":-1,"y":0,"width":10,"height":10}})",
        R"({"region":{"x":0,"y":0,"width":0,"height":10}})",
        R"({"region":{"x":0,"y":0,"width":10,"height":10,"z":1}})",
        R"({"region":{"x":0,"y":0,"width":10000000,"height":10}})",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        file->setString(PreferencesKeys::displayChoice, QString::fromLatin1(text));
        EXPECT_EQ(await(store.displayChoice()), DisplayChoice{});
        EXPECT_EQ(choices.values.back(), DisplayChoice{});
    }
}

TEST_F(PreferencesDataSourceTest, LogoutRemovesTheSignInAndKeepsSelectionAndOptions)
{
    const auto selection = AssetCapture::fromProperties(std::nullopt, true);
    const AppOptions light = systemOptions().copyWith(ThemeMode::Light);
    await(store.saveToken(token("a")));
    await(store.saveTeam(team("t")));
    await(store.saveAssetCapture(selection));
    await(store.saveAppOptions(light));
    await(store.saveFirstTime(false));
    await(store.saveUserInfo(UserInfo::create([](UserInfo::Builder& b) { b.profile->id = QStringLiteral("p"); })));

    Collected<std::optional<Token>> tokens(store.tokenStream());
    test::processEventsUntil([&] { return !tokens.values.empty(); });
    await(store.logout());

    EXPECT_EQ(await(store.token()), std::nullopt);
    EXPECT_EQ(await(store.tokenTime()), std::nullopt);
    EXPECT_EQ(await(store.team()), std::nullopt);
    EXPECT_TRUE(secrets->values.isEmpty());
    EXPECT_THAT(tokens.values, ElementsAre(token("a"), std::nullopt));
    Collected<std::optional<UserInfo>> users(store.userInfoStream());
    EXPECT_THAT(users.values, ElementsAre(std::nullopt));
    EXPECT_EQ(await(store.assetCapture()), selection);
    EXPECT_EQ(await(store.appOptions()), light);
    EXPECT_EQ(await(store.isFirstTime()), false);
}

TEST_F(PreferencesDataSourceTest, TokenFollowersAreToldAfterTheSaveTimeIsWritten)
{
    Collected<std::optional<Token>> tokens(store.tokenStream());
    test::processEventsUntil([&] { return !tokens.values.empty(); });
    std::optional<qint64> timeSeenByFollower;
    auto follower = store.tokenStream().listen([&](const std::optional<Token>& value) {
        if (value)
            timeSeenByFollower = file->getInt(PreferencesKeys::updateTokenTime);
    });
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    await(store.saveToken(token("a")));
    ASSERT_TRUE(timeSeenByFollower);
    EXPECT_GE(*timeSeenByFollower, before);
    EXPECT_EQ(await(store.tokenTime()), timeSeenByFollower);
    follower.cancel();
}

// A write that fails (the folder briefly unwritable: disk full, the file locked by another program) fails
// alone: reads and observers keep the values that are on disk, the store says why it cannot write until a
// write succeeds, and the next write succeeds once the folder is writable again.
TEST_F(PreferencesDataSourceTest, AFolderThatTurnsUnwritableFailsEachWriteAndRecovers)
{
    const auto selection = AssetCapture::fromProperties(std::nullopt, true);
    await(store.saveToken(token("a")));
    await(store.saveTeam(team("t")));
    await(store.saveAssetCapture(selection));
    Collected<std::optional<Team>> teams(store.teamStream());
    Collected<std::optional<AssetCapture>> captures(store.assetCaptureStream());
    Collected<AppOptions> options(store.appOptionsStream());
    Collected<std::optional<QString>> failures(store.settingsWriteFailureStream());

    test::UnwritableFolder unwritable(temporary.folder);
    struct Case {
        const char* message;
        std::function<QCoro::Task<>()> write;
    };
    const Case cases[] = {
        {"Cannot save team", [&] { return store.saveTeam(team("u")); }},
        {"Cannot save asset", [&] { return store.saveAssetCapture(AssetCapture::fromProperties(std::nullopt)); }},
        {"Cannot save asset", [&] { return store.saveAssetCapture(std::nullopt); }},
        {"Cannot save app options", [&] { return store.saveAppOptions(systemOptions().copyWith(ThemeMode::Dark)); }},
        {"Cannot save user and token", [&] { return store.saveToken(token("b")); }},
        {"Cannot logout", [&] { return store.logout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            await(c.write());
            ADD_FAILURE() << "expected a LocalDataSourceException";
        } catch (const LocalDataSourceException& error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
            EXPECT_FALSE(error.error().isNull());
        }
    }
    EXPECT_EQ(await(store.team()), team("t"));
    EXPECT_EQ(await(store.assetCapture()), selection);
    EXPECT_EQ(await(store.appOptions()), systemOptions());
    EXPECT_THAT(teams.values, ElementsAre(team("t")));
    EXPECT_THAT(captures.values, ElementsAre(selection));
    EXPECT_THAT(options.values, ElementsAre(systemOptions()));
    ASSERT_EQ(failures.values.size(), 2u) << "one change, however many writes fail";
    EXPECT_EQ(failures.values[0], std::nullopt);
    EXPECT_THAT(failures.values[1].value_or(QString()).toStdString(),
                testing::HasSubstr(temporary.folder.toStdString()));

    unwritable.restore();
    await(store.saveTeam(team("u")));
    EXPECT_EQ(failures.values.back(), std::nullopt) << "a write that succeeds clears it";
    await(store.saveAssetCapture(std::nullopt));
    await(store.saveToken(token("c")));
    EXPECT_THAT(teams.values, ElementsAre(team("t"), team("u")));
    EXPECT_THAT(captures.values, ElementsAre(selection, std::nullopt));
    const auto reopened = temporary.open();
    EXPECT_EQ(reopened->getString(PreferencesKeys::team), toString(std::optional<Team>(team("u"))));
    EXPECT_FALSE(reopened->getString(PreferencesKeys::assetCapture));
    EXPECT_EQ(await(store.token()), token("c"));
    await(store.logout());
    EXPECT_EQ(await(store.token()), std::nullopt);
}

// A damaged file (cut short, or not text at all) must not stop the program: it is moved aside for a bug
// report and the program starts with defaults, able to write again.
TEST(DamagedPreferencesTest, TheFileIsMovedAsideAndTheStoreStartsWithDefaults)
{
    const QByteArray truncated = R"({"com.brevalo.controller.app_options":"{\"theme_mode\":2,)";
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 256);
    for (const QByteArray& damaged : {truncated, garbage}) {
        test::TemporaryPreferences temporary;
        QFile file(temporary.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();

        int warnings = 0;
        static int* counter = nullptr;
        counter = &warnings;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString&) {
                if (type == QtWarningMsg && QByteArray(context.category) == "brevalo.store")
                    ++*counter;
            });
        PreferencesDataSource store(temporary.open(), std::make_shared<InMemorySecretStore>(),
                                    std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt));
        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, 1);

        EXPECT_EQ(await(store.isFirstTime()), std::nullopt);
        EXPECT_EQ(await(store.appOptions()), systemOptions());
        EXPECT_EQ(await(store.token()), std::nullopt);
        await(store.saveFirstTime(false));
        EXPECT_EQ(await(store.isFirstTime()), false);

        const QStringList aside =
            QDir(temporary.folder).entryList({QStringLiteral("preferences.json.damaged-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QDir(temporary.folder).filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
    }
}

// A credential store that holds token A and then stops taking writes: B goes to the file, and nothing
// ever reads A again, neither now nor after a restart; a sign-out still holds.
TEST_F(PreferencesDataSourceTest, ACredentialStoreThatStopsTakingWritesNeverShadowsTheNewerToken)
{
    await(store.saveToken(token("a")));
    secrets->mode = InMemorySecretStore::Mode::ReadOnly;
    Collected<std::optional<Token>> tokens(store.tokenStream());
    test::processEventsUntil([&] { return !tokens.values.empty(); });
    await(store.saveToken(token("b")));

    EXPECT_EQ(await(store.token()), token("b"));
    EXPECT_EQ(tokens.values.back(), token("b"));
    TokenAuthorization authorization(std::make_shared<PreferencesDataSource>(temporary.open(), secrets, userInfo),
                                     nullptr);
    EXPECT_EQ(await(authorization.getAuthentication()), QStringLiteral("Bearer b"))
        << "the next request after a restart";

    PreferencesDataSource restarted(temporary.open(), secrets, userInfo);
    await(restarted.logout());
    EXPECT_EQ(await(restarted.token()), std::nullopt);
    PreferencesDataSource again(temporary.open(), secrets, userInfo);
    EXPECT_EQ(await(again.token()), std::nullopt) << "the store's old token stays ignored";
}

class TokenStorageTest : public PreferencesDataSourceTest,
                         public testing::WithParamInterface<InMemorySecretStore::Mode> {
protected:
    TokenStorageTest() : PreferencesDataSourceTest(GetParam()) {}
};

TEST_P(TokenStorageTest, TokenIsKeptInTheCredentialStoreOrAnOwnerOnlyFile)
{
    await(store.saveToken(token("a")));
    EXPECT_EQ(await(store.token()), token("a"));

    const bool inCredentialStore = GetParam() == InMemorySecretStore::Mode::Working;
    EXPECT_EQ(secrets->values.contains(PreferencesKeys::token), inCredentialStore);
    EXPECT_EQ(file->getString(PreferencesKeys::token).has_value(), !inCredentialStore)
        << "the file holds the token only where the credential store cannot";
    // Nobody but the owner may read the preferences file.
    test::expectPrivate(temporary.path);

    // Reopening finds the same token.
    PreferencesDataSource reopened(temporary.open(), secrets, userInfo);
    EXPECT_EQ(await(reopened.token()), token("a"));
}

INSTANTIATE_TEST_SUITE_P(CredentialStores, TokenStorageTest,
                         testing::Values(InMemorySecretStore::Mode::Working, InMemorySecretStore::Mode::Unavailable,
                                         InMemorySecretStore::Mode::Forgetful));

} // namespace
} // namespace brevalo
