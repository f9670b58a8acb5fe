#include "app/managed_config.h"
#include "app/prod_config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <map>

namespace brevalo {
namespace {

ProdConfig::EnvironmentLookup environment(std::map<std::string, QString> values)
{
    return [values = std::move(values)](const char* name) -> std::optional<QString> {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(ProdConfigTest, OverridesReplaceTheBuildSettings)
{
    const ProdConfig config = ProdConfig::fromEnvironment(environment({
        {"BREVALO_SERVER_URL", QStringLiteral("http://127.0.0.1:8080/")},
        {"BREVALO_GRAPHQL_URL", QStringLiteral("http://127.0.0.1:8080/graphql")},
        {"BREVALO_GRAPHQL_WS_URL", QStringLiteral("ws://127.0.0.1:8080/graphql")},
        {"BREVALO_UPLOAD_URL", QStringLiteral("http://127.0.0.1:9090")},
    }));
    EXPECT_EQ(config.serverUrl(), QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(config.graphqlUrl(), QStringLiteral("http://127.0.0.1:8080/graphql"));
    EXPECT_EQ(config.graphqlWebSocket(), QStringLiteral("ws://127.0.0.1:8080/graphql"));
    // A base address always ends in "/" so that relative routes extend it.
    EXPECT_EQ(config.uploadUrl(), QStringLiteral("http://127.0.0.1:9090/"));
}

TEST(ProdConfigTest, BuildSettingsApplyWithoutOverrides)
{
    const ProdConfig config = ProdConfig::fromEnvironment(environment({}));
    EXPECT_TRUE(config.serverUrl().startsWith(u"https://"));
    EXPECT_TRUE(config.serverUrl().endsWith(u'/'));
    EXPECT_TRUE(config.graphqlWebSocket().startsWith(u"wss://"));
}

TEST(ProdConfigTest, UnusableOverridesNameTheirVariable)
{
    const std::vector<std::pair<std::string, QString>> cases = {
        {"BREVALO_SERVER_URL", QStringLiteral("ftp://files.example/")},
        {"BREVALO_SERVER_URL", QStringLiteral("not an address")},
        {"BREVALO_GRAPHQL_URL", QStringLiteral("ws://127.0.0.1/graphql")},
        {"BREVALO_GRAPHQL_WS_URL", QStringLiteral("https://127.0.0.1/graphql")},
        {"BREVALO_UPLOAD_URL", QStringLiteral("http:///no-host")},
        {"BREVALO_UPLOAD_URL", QString()},
    };
    for (const auto& [variable, value] : cases) {
        SCOPED_TRACE(variable + " = " + value.toStdString());
        try {
            ProdConfig::fromEnvironment(environment({{variable, value}}));
            ADD_FAILURE() << "expected a ConfigError";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(variable));
        }
    }
}

TEST(ProdConfigTest, ClientCredentialsComeFromTheEnvironmentWhenSet)
{
    const ClientCredentials credentials = ProdConfig::credentialsFromEnvironment(environment({
        {"BREVALO_CLIENT_ID", QStringLiteral("client-id")},
        {"BREVALO_CLIENT_SECRET", QStringLiteral("client-secret")},
    }));
    EXPECT_EQ(credentials.id(), QStringLiteral("client-id"));
    EXPECT_EQ(credentials.secret(), QStringLiteral("client-secret"));
}

// How messages name a path: with this system's separators.
std::string native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

// A managed file in a system configuration folder of its own.
class ManagedConfigTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Brevalo"))));
#if defined(Q_OS_WIN)
        // Windows has one system folder for programs' data.
        previousProgramData = qgetenv("ProgramData");
        qputenv("ProgramData", QDir::toNativeSeparators(folder.path()).toUtf8());
#else
        qputenv("XDG_CONFIG_DIRS", (folder.filePath(QStringLiteral("none")) + u':' + folder.path()).toUtf8());
#endif
    }
    void TearDown() override
    {
#if defined(Q_OS_WIN)
        qputenv("ProgramData", previousProgramData);
#else
        qunsetenv("XDG_CONFIG_DIRS");
#endif
    }

    QString write(const QByteArray& text)
    {
        QFile file(folder.filePath(QStringLiteral("Brevalo/brevalo_screen_capture.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // As an administrator leaves it, whatever the umask of the test.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        return file.fileName();
    }

    QTemporaryDir folder;
    QByteArray previousProgramData;
};

TEST_F(ManagedConfigTest, TheAdministratorsValuesWinOverTheEnvironment)
{
    EXPECT_TRUE(ManagedConfig::systemPath().isEmpty()) << "no file yet";
    const QString path = write(R"({"serverUrl":"https://signage.example.com","clientId":"managed-client",)"
                               R"("team":"Lobby Screens","asset":"Boardroom","uploadBlankFrames":true,)"
                               R"("uploadOnlyChanged":true,"maxUnchangedMinutes":30,)"
                               R"("ignoreAreas":[{"x":1700,"y":0,"width":220,"height":60}],)"
                               R"("display":"DP-2","region":{"x":0,"y":100,"width":1280,"height":720},)"
                               R"("missingDisplay":"primary"})");
    ASSERT_EQ(ManagedConfig::systemPath(), path) << "found in the second of the folders";
    const ManagedConfig managed = ManagedConfig::load(path);
    const auto lookup = managed.over(environment({{"BREVALO_SERVER_URL", QStringLiteral("http://127.0.0.1:1/")},
                                                  {"BREVALO_UPLOAD_URL", QStringLiteral("http://127.0.0.1:2/")},
                                                  {"BREVALO_CLIENT_ID", QStringLiteral("users-client")}}));
    const ProdConfig config = ProdConfig::fromEnvironment(lookup, managed.naming());
    EXPECT_EQ(config.serverUrl(), QStringLiteral("https://signage.example.com/"));
    EXPECT_EQ(config.uploadUrl(), QStringLiteral("http://127.0.0.1:2/")) << "not managed: the environment's";
    EXPECT_EQ(ProdConfig::credentialsFromEnvironment(lookup).id(), QStringLiteral("managed-client"));
    EXPECT_EQ(managed.team(), QStringLiteral("Lobby Screens"));
    EXPECT_EQ(managed.asset(), QStringLiteral("Boardroom"));
    EXPECT_EQ(managed.uploadBlankFrames(), true);
    EXPECT_EQ(managed.uploadOnlyChanged(), true);
    EXPECT_EQ(managed.maxUnchangedMinutes(), 30);
    EXPECT_EQ(managed.ignoreAreas(), QList<QRect>{QRect(1700, 0, 220, 60)});
    EXPECT_EQ(managed.display(), QStringLiteral("DP-2"));
    EXPECT_EQ(managed.region(), QRect(0, 100, 1280, 720));
    EXPECT_EQ(managed.primaryStandsIn(), true);
    EXPECT_EQ(ManagedConfig::load(write(R"({"missingDisplay":"hold"})")).primaryStandsIn(), false);
    EXPECT_EQ(ManagedConfig::load(QString()).primaryStandsIn(), std::nullopt);
    EXPECT_EQ(ManagedConfig::load(QString()).region(), std::nullopt);
    EXPECT_EQ(ManagedConfig::load(QString()).uploadBlankFrames(), std::nullopt);
    EXPECT_EQ(ManagedConfig::load(QString()).maxUnchangedMinutes(), std::nullopt);
    EXPECT_TRUE(ManagedConfig::load(QString()).over(environment({}))("BREVALO_SERVER_URL") == std::nullopt);
}

#if !defined(Q_OS_WIN)
// Only a regular file is read: a FIFO in its place (which would hold the start until someone writes to it) and
// a folder are refused at once, naming the path.
TEST_F(ManagedConfigTest, OnlyARegularFileIsRead)
{
    const QString path = folder.filePath(QStringLiteral("Brevalo/brevalo_screen_capture.json"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_EQ(ManagedConfig::systemPath(), path);
    try {
        ManagedConfig::load(path);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const ConfigError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(native(path) + " is not a regular file"));
    }
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(ManagedConfig::load(path), ConfigError);
}

#endif

TEST_F(ManagedConfigTest, AFileThatCannotBeUsedIsRefusedNamingWhatIsWrong)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"not json", "is not a JSON object"},
        {R"(["serverUrl"])", "is not a JSON object"},
        {R"({"serverURL":"https://x"})", "unknown key \"serverURL\""},
        {R"({"clientId":42})", "\"clientId\" must be a text"},
        {R"({"team":""})", "\"team\" must be a text"},
        {R"({"uploadBlankFrames":"yes"})", "\"uploadBlankFrames\" must be true or false"},
        {R"({"uploadOnlyChanged":1})", "\"uploadOnlyChanged\" must be true or false"},
        {R"({"maxUnchangedMinutes":0})", "\"maxUnchangedMinutes\" must be a whole number of minutes from 1 to"},
        {R"({"maxUnchangedMinutes":2.5})", "\"maxUnchangedMinutes\" must be a whole number"},
        {R"({"ignoreAreas":{"x":1}})", "\"ignoreAreas\" must be a list"},
        {R"({"ignoreAreas":[{"x":1,"y":2,"width":0,"height":4}]})", "\"ignoreAreas\" must be a list"},
        {R"({"ignoreAreas":[{"x":-1,"y":2,"width":3,"height":4}]})", "\"ignoreAreas\" must be a list"},
        {R"({"ignoreAreas":[{"x":1,"y":2,"w":3,"height":4}]})", "\"ignoreAreas\" must be a list"},
        {R"({"display":""})", "\"display\" must be a text"},
        {R"({"display":2})", "\"display\" must be a text"},
        {R"({"region":[0,0,10,10]})", "\"region\" must be {\"x\", \"y\", \"width\", \"height\"}"},
        {R"({"region":{"x":0,"y":0,"width":0,"height":10}})", "\"region\" must be"},
        {R"({"region":{"x":0,"y":0,"width":10,"height":10,"z":1}})", "\"region\" must be"},
        {R"({"missingDisplay":"HDMI-1"})", "\"missingDisplay\" must be \"hold\" or \"primary\""},
        {R"({"missingDisplay":true})", "\"missingDisplay\" must be"},
        {QByteArray(ManagedConfig::kMaxFileBytes + 10, ' '), "is larger than"},
    };
    for (const auto& [text, message] : cases) {
        const QString path = write(text);
        try {
            ManagedConfig::load(path);
            ADD_FAILURE() << text.left(40).toStdString() << " was accepted";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(message));
            EXPECT_THAT(error.what(), testing::HasSubstr(native(path)));
        }
    }
    // A value that is a text but not an address is named by its key in the file.
    const QString path = write(R"({"graphqlWebSocketUrl":"https://not-a-socket"})");
    const ManagedConfig managed = ManagedConfig::load(path);
    try {
        ProdConfig::fromEnvironment(managed.over(environment({})), managed.naming());
        ADD_FAILURE() << "accepted";
    } catch (const ConfigError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(native(path) + ": \"graphqlWebSocketUrl\" must be a ws://"));
    }
}

#if !defined(Q_OS_WIN)
// A user who can write a folder early in XDG_CONFIG_DIRS could send the password grant anywhere: a
// relative entry (resolved against wherever the program starts) is skipped, and a file that another user
// owns, or that others may change, is refused.
TEST_F(ManagedConfigTest, OnlyTheAdministratorsOwnFileIsTaken)
{
    const QString path = write(R"({"serverUrl":"https://signage.example.com"})");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("planted/Brevalo"))));
    QFile planted(elsewhere.filePath(QStringLiteral("planted/Brevalo/brevalo_screen_capture.json")));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write(R"({"serverUrl":"https://attacker.example.com"})");
    planted.close();
    const QString current = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    qputenv("XDG_CONFIG_DIRS", (QStringLiteral("planted:") + folder.path()).toUtf8());
    EXPECT_EQ(ManagedConfig::systemPath(), path) << "the relative entry is not a folder of the system's";
    QDir::setCurrent(current);

    const auto refusal = [&path] {
        try {
            ManagedConfig::load(path);
        } catch (const ConfigError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal(), "");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther);
    EXPECT_THAT(refusal(), testing::HasSubstr(path.toStdString() + " can be changed by other users"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_THAT(refusal(), testing::HasSubstr(path.toStdString() + " belongs to user 65534, not to root"));
    }
}

#endif

} // namespace
} // namespace brevalo
