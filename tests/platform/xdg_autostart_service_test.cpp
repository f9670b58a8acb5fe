#include "platform/linux/xdg_autostart_service.h"
#include "support/await.h"

#include <QDir>
#include <QFile>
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
    EXPECT_EQ(entry(), QStringLiteral("[Desktop Entry]\nType=Application\nName=Brevalo Screen Capture\n"
                                      "Name[de]=Bildschirmaufnahme\n"
                                      "Exec=\"/opt/brevalo/bin/brevalo-screen-capture\" --background\n"
                                      "Icon=brevalo-screen-capture\n\n"
                                      "[Desktop Action Quit]\nName=Quit\nExec=brevalo-screen-capture --quit\n"
                                      "X-GNOME-Autostart-enabled=true\n"));
    EXPECT_TRUE(test::await(service.isEnabled()));

    // Another executable (a moved installation) is not this entry; neither is one switched off in the
    // desktop's settings.
    XdgAutostartService other;
    other.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/usr/bin/brevalo-screen-capture"));
    EXPECT_FALSE(test::await(other.isEnabled()));
    QFile file(service.entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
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
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(XdgAutostartService::execValue(QString::fromUtf8(path)), QString::fromUtf8(quoted)) << path;

    service.setup(QStringLiteral("brevalo_capture"), QStringLiteral("/home/ada/My Apps/brevalo"));
    test::await(service.enable());
    EXPECT_TRUE(entry().startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Brevalo Screen Capture\n")));
    EXPECT_TRUE(entry().contains(QStringLiteral("\nExec=\"/home/ada/My Apps/brevalo\" --background\n")));
    EXPECT_TRUE(test::await(service.isEnabled()));
}

} // namespace
} // namespace brevalo
