#include "platform/linux/xdg_autostart_service.h"

#include "app/app_startup.h"
#include "app/launch_at_startup_util.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "support/await.h"
#include "support/fake_desktop_services.h"
#include "support/in_memory_secret_store.h"
#include "support/local_stores.h"
#include "support/temporary_preferences.h"
#include "support/unwritable_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevalo {
namespace {

// A home of its own: the configuration folder that gets the entry, and a data folder with the installed
// desktop file.
class XdgAutostartServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data-home")).toUtf8());
    }

    void TearDown() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_DATA_HOME"})
            qunsetenv(name);
    }

    void install(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("data/applications"))));
        QFile file(home.filePath(QStringLiteral("data/applications/brevalo-screen-capture.desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString entry() const
    {
        QFile file(service.entryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // What the desktop's settings write when the user switches the entry off.
    void switchOffAsTheDesktopDoes() const
    {
        QFile file(service.entryPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
    }

    QTemporaryDir home;
    XdgAutostartService service;
};

TEST_F(XdgAutostartServiceTest, TheEntryIsTheInstalledOneStartingThisExecutableInTheBackground)
{
    install("[Desktop Entry]\nType=Application\nName=Brevalo Screen Capture\nName[de]=Bildschirmaufnahme\n"
            "Exec=brevalo-screen-capture\nTryExec=brevalo-screen-capture\nIcon=brevalo-screen-capture\n\n"
            "[Desktop Action Quit]\nName=Quit\nExec=brevalo-screen-capture --quit\n");
    service.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/opt/brevalo/bin/brevalo-screen-capture"));
    EXPECT_FALSE(test::await(service.isEnabled()));

    test::await(service.enable());
    EXPECT_EQ(service.entryPath(), home.filePath(QStringLiteral("config/autostart/brevalo-screen-capture.desktop")));
    // The GNOME key belongs to the main group, not to the last one.
    EXPECT_EQ(entry(), QStringLiteral("[Desktop Entry]\nType=Application\nName=Brevalo Screen Capture\n"
                                      "Name[de]=Bildschirmaufnahme\n"
                                      "Exec=\"/opt/brevalo/bin/brevalo-screen-capture\" --background\n"
                                      "Icon=brevalo-screen-capture\nX-GNOME-Autostart-enabled=true\n\n"
                                      "[Desktop Action Quit]\nName=Quit\nExec=brevalo-screen-capture --quit\n"));
    EXPECT_TRUE(test::await(service.isEnabled()));

    // Another executable (a moved installation) is not this entry; neither is one switched off in the
    // desktop's settings.
    XdgAutostartService other;
    other.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/usr/bin/brevalo-screen-capture"));
    EXPECT_FALSE(test::await(other.isEnabled()));
    switchOffAsTheDesktopDoes();
    EXPECT_FALSE(test::await(service.isEnabled()));

    test::await(service.disable());
    EXPECT_FALSE(QFile::exists(service.entryPath()));
    test::await(service.disable());
}

TEST_F(XdgAutostartServiceTest, WithoutAnInstalledFileAMinimalEntryAndAPathQuotedAsTheSpecificationAsks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ada/My Apps/brevalo", R"("/home/ada/My Apps/brevalo")"},
        {"/opt/$HOME/100%/a\"b`c", R"("/opt/\\$HOME/100%%/a\\"b\\`c")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        // A line break would end the Exec line and start a key of the path's choosing.
        {"/opt/new\nHidden=true/tab\tcr\r", R"("/opt/new\nHidden=true/tab\tcr\r")"},
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(XdgAutostartService::execValue(QString::fromUtf8(path)), QString::fromUtf8(quoted)) << path;

    service.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/home/ada/My Apps/brevalo"));
    test::await(service.enable());
    EXPECT_TRUE(entry().startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Brevalo Screen Capture\n")));
    EXPECT_TRUE(entry().contains(QStringLiteral("\nExec=\"/home/ada/My Apps/brevalo\" --background\n")));
    EXPECT_TRUE(test::await(service.isEnabled()));
}

// What the first start looks at: an entry for this executable counts, whether on or switched off; one for
// another executable (a moved installation) does not.
TEST_F(XdgAutostartServiceTest, AnEntryForThisExecutableIsRegisteredOnOrOff)
{
    service.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/opt/brevalo/bin/brevalo-screen-capture"));
    EXPECT_FALSE(test::await(service.isRegistered()));
    test::await(service.enable());
    EXPECT_TRUE(test::await(service.isRegistered()));
    switchOffAsTheDesktopDoes();
    EXPECT_FALSE(test::await(service.isEnabled()));
    EXPECT_TRUE(test::await(service.isRegistered())) << "switched off by the user is still this program's entry";

    XdgAutostartService moved;
    moved.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/usr/bin/brevalo-screen-capture"));
    EXPECT_FALSE(test::await(moved.isRegistered()));
}

// The first start with the real entry, as AppStartup runs it.
class XdgFirstStartTest : public XdgAutostartServiceTest {
protected:
    QByteArray entryBytes() const
    {
        QFile file(service.entryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeEntry(const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(service.entryPath()).path());
        QFile file(service.entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    test::TemporaryPreferences preferences;
    std::shared_ptr<RxPreferences> file = preferences.open();
    test::LocalStores stores{file};
    std::shared_ptr<PreferencesDataSource> store = stores.local;
    // Not the fixture's service: the util sets its own up.
    std::shared_ptr<XdgAutostartService> xdg = std::make_shared<XdgAutostartService>();
    std::shared_ptr<LaunchAtStartupUtil> launch =
        std::make_shared<LaunchAtStartupUtil>(xdg, QStringLiteral("/opt/brevalo/bin/brevalo-screen-capture"));
};

// The folder that should hold the entry is a file (or the home is read-only): the program starts all the
// same, and the first start is over. It used to end every start with exit code 1. Once the folder is back,
// the drawer's switch makes the entry.
TEST_F(XdgFirstStartTest, AnAutostartFolderThatCannotBeWrittenStopsNothing)
{
    auto window = std::make_shared<test::RecordingWindowService>();
    AppStartup startup(store, stores.settings, launch, std::make_shared<test::CountingWakeLock>(), window);
    const QString folder = QFileInfo(service.entryPath()).path();
    QDir().mkpath(folder);
    {
        test::UnwritableFolder blocked(folder);
        test::await(startup.run());
        EXPECT_EQ(test::await(store->isFirstTime()), false);
        EXPECT_FALSE(QFile::exists(service.entryPath()));
    }
    EXPECT_TRUE(window->calls.contains(QStringLiteral("waitUntilReadyToShow")));
    test::await(launch->enable(true));
    EXPECT_TRUE(test::await(xdg->isEnabled()));
}

// A user's own entry stays as the user left it: edited, or switched off before the preferences were reset
// (which makes the next start a first one). An entry that starts another executable is made anew.
TEST_F(XdgFirstStartTest, TheFirstStartLeavesAnEntryForThisExecutableAlone)
{
    launch->init();
    const QByteArray own = "[Desktop Entry]\nType=Application\nName=My Capture\n"
                           "Exec=\"/opt/brevalo/bin/brevalo-screen-capture\" --background\n"
                           "X-GNOME-Autostart-enabled=false\n";
    writeEntry(own);
    test::await(launch->registerOnFirstStart(*store));
    EXPECT_EQ(entryBytes(), own);
    EXPECT_FALSE(test::await(xdg->isEnabled()));

    file->remove(PreferencesKeys::firstTime);
    writeEntry("[Desktop Entry]\nType=Application\nName=Old\nExec=\"/usr/local/old/app\" --background\n");
    test::await(launch->registerOnFirstStart(*store));
    EXPECT_TRUE(test::await(xdg->isEnabled())) << "an entry for another executable is replaced";
}

} // namespace
} // namespace brevalo
