#include "app/app_setting.h"
#include "data/exceptions/local_data_source_exception.h"
#include "data/json_serializable.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "data/local/settings.h"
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
    std::shared_ptr<Settings> settings = std::make_shared<Settings>(file);
    PreferencesDataSource store{file, secrets, userInfo, settings};

    // The store as the next start makes it, over the same file.
    std::shared_ptr<PreferencesDataSource> restart() const
    {
        const auto reopened = temporary.open();
        return std::make_shared<PreferencesDataSource>(reopened, secrets, userInfo,
                                                       std::make_shared<Settings>(reopened));
    }
};

TEST_F(PreferencesDataSourceTest, FreshInstallationReadsAsAbsentAndDefaults)
{
    EXPECT_EQ(await(store.token()), std::nullopt);
    EXPECT_EQ(await(store.tokenTime()), std::nullopt);
    EXPECT_EQ(await(store.isFirstTime()), std::nullopt);
    Collected<std::optional<UserInfo>> users(store.userInfoStream());
    EXPECT_THAT(users.values, ElementsAre(std::nullopt));
}

TEST_F(PreferencesDataSourceTest, UnreadableValuesReadAsAbsentAndStreamsGoOn)
{
    file->setString(PreferencesKeys::token, QStringLiteral("not json"));
    file->setString(PreferencesKeys::updateTokenTime, QStringLiteral("yesterday"));
    file->setInt(PreferencesKeys::firstTime, 0);
    EXPECT_EQ(await(store.token()), std::nullopt);
    EXPECT_EQ(await(store.tokenTime()), -1);
    EXPECT_EQ(await(store.isFirstTime()), std::nullopt);

    Collected<std::optional<Token>> tokens(store.tokenStream());
    test::processEventsUntil([&] { return !tokens.values.empty(); });
    await(store.saveToken(token("a")));
    EXPECT_THAT(tokens.values, ElementsAre(std::nullopt, token("a")));
}

TEST_F(PreferencesDataSourceTest, LogoutRemovesTheSignInAndKeepsSelectionAndOptions)
{
    const auto selection = AssetCapture::fromProperties(std::nullopt, true);
    const AppOptions light = systemOptions().copyWith(ThemeMode::Light);
    await(store.saveToken(token("a")));
    settings->team.set(team("t"));
    settings->selection.set(selection);
    settings->appOptions.set(light);
    await(store.saveFirstTime(false));
    await(store.saveUserInfo(UserInfo::create([](UserInfo::Builder& b) { b.profile->id = QStringLiteral("p"); })));

    Collected<std::optional<Token>> tokens(store.tokenStream());
    test::processEventsUntil([&] { return !tokens.values.empty(); });
    await(store.logout());

    EXPECT_EQ(await(store.token()), std::nullopt);
    EXPECT_EQ(await(store.tokenTime()), std::nullopt);
    EXPECT_EQ(settings->team.value(), std::nullopt);
    EXPECT_FALSE(file->getString(PreferencesKeys::team));
    EXPECT_TRUE(secrets->values.isEmpty());
    EXPECT_THAT(tokens.values, ElementsAre(token("a"), std::nullopt));
    Collected<std::optional<UserInfo>> users(store.userInfoStream());
    EXPECT_THAT(users.values, ElementsAre(std::nullopt));
    EXPECT_EQ(Settings(temporary.open()).selection.value(), selection);
    EXPECT_EQ(Settings(temporary.open()).appOptions.value(), light);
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
// alone: the sign-in writes raise their failure, the settings say why the file cannot be written until a
// write succeeds, and the next write succeeds once the folder is writable again.
TEST_F(PreferencesDataSourceTest, AFolderThatTurnsUnwritableFailsEachWriteAndRecovers)
{
    await(store.saveToken(token("a")));
    Collected<std::optional<QString>> failures(settings->unsavedStream());

    test::UnwritableFolder unwritable(temporary.folder);
    struct Case {
        const char* message;
        std::function<QCoro::Task<>()> write;
    };
    const Case cases[] = {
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
    ASSERT_EQ(failures.values.size(), 2u) << "one change, however many writes fail";
    EXPECT_EQ(failures.values[0], std::nullopt);
    EXPECT_THAT(failures.values[1].value_or(QString()).toStdString(),
                testing::HasSubstr(temporary.folder.toStdString()));

    unwritable.restore();
    await(store.saveToken(token("c")));
    EXPECT_EQ(failures.values.back(), std::nullopt) << "a write that succeeds clears it";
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
        const auto preferences = temporary.open();
        const auto settings = std::make_shared<Settings>(preferences);
        PreferencesDataSource store(preferences, std::make_shared<InMemorySecretStore>(),
                                    std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt),
                                    settings);
        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, 1);

        EXPECT_EQ(await(store.isFirstTime()), std::nullopt);
        EXPECT_EQ(settings->appOptions.value(), systemOptions());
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
    TokenAuthorization authorization(restart(), nullptr);
    EXPECT_EQ(await(authorization.getAuthentication()), QStringLiteral("Bearer b"))
        << "the next request after a restart";

    const auto restarted = restart();
    await(restarted->logout());
    EXPECT_EQ(await(restarted->token()), std::nullopt);
    EXPECT_EQ(await(restart()->token()), std::nullopt) << "the store's old token stays ignored";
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
    EXPECT_EQ(await(restart()->token()), token("a"));
}

INSTANTIATE_TEST_SUITE_P(CredentialStores, TokenStorageTest,
                         testing::Values(InMemorySecretStore::Mode::Working, InMemorySecretStore::Mode::Unavailable,
                                         InMemorySecretStore::Mode::Forgetful));

} // namespace
} // namespace brevalo
