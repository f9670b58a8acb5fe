// Starts the real executable on the X display of the test run and checks the desktop shell as a user
// sees it: the window, its close button, a second launch, and ending the program.
#include "e2e/fake_status_notifier_watcher.h"
#include "e2e/x11_window_probe.h"
#include "support/await.h"

#include <gmock/gmock.h>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace brevalo {
namespace {

using test::processEventsUntil;
using test::X11WindowProbe;

const QString title = QStringLiteral("Brevalo Screen Capture");

// The program under test; ctest names it in the environment.
QString executable()
{
    return qEnvironmentVariable("BREVALO_EXECUTABLE");
}

class DesktopShellE2eTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the test script starts Xvfb)";
        ASSERT_TRUE(probe_.connected());
        ASSERT_FALSE(executable().isEmpty()) << "ctest names the program in BREVALO_EXECUTABLE";
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment_.insert(QString::fromLatin1(variable), home_.path() + u'/' + QString::fromLatin1(variable));
        environment_.insert(QStringLiteral("HOME"), home_.path());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    void TearDown() override
    {
        for (QProcess* process : {&first_, &second_})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    void launch(QProcess& process, const QStringList& arguments = {},
                QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
    {
        process.setProcessEnvironment(environment_);
        process.setProcessChannelMode(channels);
        process.start(executable(), arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    std::optional<std::uint32_t> waitForWindow(bool viewable)
    {
        std::optional<std::uint32_t> window;
        processEventsUntil(
            [&] {
                window = probe_.findWindow(title);
                return window && probe_.isViewable(*window) == viewable;
            },
            15000);
        return window;
    }

    QTemporaryDir home_;
    QProcessEnvironment environment_;
    X11WindowProbe probe_;
    QProcess first_;
    QProcess second_;
};

// What a clean end prints on standard error: nothing of the view tree (a QML binding that outlives the
// objects it reads prints a TypeError).
void expectQuietEnd(QProcess& process)
{
    const std::string errors = process.readAllStandardError().toStdString();
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("TypeError"))) << errors;
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr(".qml:"))) << errors;
}

TEST_F(DesktopShellE2eTest, WindowHidesOnCloseComesBackOnSecondLaunchAndQuits)
{
    launch(first_, {}, QProcess::ForwardedOutputChannel);
    const auto window = waitForWindow(true);
    ASSERT_TRUE(window) << "no visible window titled " << title.toStdString();

    // 800 × 600 logical pixels (Xvfb runs at scale 1), centred on the screen.
    const QRect geometry = probe_.geometry(*window);
    EXPECT_EQ(geometry.size(), QSize(800, 600));
    EXPECT_LE((geometry.center() - probe_.screenGeometry().center()).manhattanLength(), 2);

    probe_.requestClose(*window);
    ASSERT_TRUE(waitForWindow(false)) << "a close request must hide the window";
    EXPECT_EQ(first_.state(), QProcess::Running) << "closing the window must not end the program";

    launch(second_);
    ASSERT_TRUE(second_.waitForFinished(15000));
    EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second_.exitCode(), 0);
    EXPECT_TRUE(waitForWindow(true)) << "a second launch must show the running instance's window";
    EXPECT_EQ(first_.state(), QProcess::Running);

    // The session's logout (SIGTERM) ends the program cleanly.
    ::kill(static_cast<pid_t>(first_.processId()), SIGTERM);
    ASSERT_TRUE(first_.waitForFinished(15000));
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    expectQuietEnd(first_);
}

TEST_F(DesktopShellE2eTest, TheTrayMenuShowsTheHiddenWindowAndQuits)
{
    // The panel's side of the tray, on the test run's private session bus.
    test::FakeStatusNotifierWatcher watcher;
    if (!watcher.registered())
        GTEST_SKIP() << "needs a session bus (the test script starts one)";
    launch(first_, {}, QProcess::ForwardedOutputChannel);
    const auto window = waitForWindow(true);
    ASSERT_TRUE(window);
    ASSERT_TRUE(processEventsUntil([&] { return !watcher.items().isEmpty(); }, 15000)) << "no tray icon registered";
    const QList<QSize> sizes = watcher.iconSizes();
    EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](QSize size) { return size.width() >= 16; }))
        << "the tray shows the program's icon (" << sizes.size() << " pictures)";

    probe_.requestClose(*window);
    ASSERT_TRUE(waitForWindow(false));
    QString failure;
    ASSERT_TRUE(
        processEventsUntil([&] { return (failure = watcher.click(QStringLiteral("Open App"))).isEmpty(); }, 15000))
        << failure.toStdString();
    EXPECT_TRUE(waitForWindow(true)) << "\"Open App\" shows the same window";

    probe_.requestClose(*window);
    ASSERT_TRUE(waitForWindow(false));
    ASSERT_EQ(watcher.click(QStringLiteral("Quit App")).toStdString(), "");
    ASSERT_TRUE(first_.waitForFinished(15000)) << "\"Quit App\" ends the program while the window is hidden";
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    expectQuietEnd(first_);
}

TEST_F(DesktopShellE2eTest, HelpAndVersionAnswerWithoutStarting)
{
    QProcess version;
    version.setProcessEnvironment(environment_);
    version.start(executable(), {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(15000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_THAT(version.readAllStandardOutput().toStdString(), testing::HasSubstr("1.0.0"));

    QProcess help;
    help.setProcessEnvironment(environment_);
    help.start(executable(), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(15000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_THAT(help.readAllStandardOutput().toStdString(), testing::HasSubstr("--version"));
}

// The message names the variable and never shows a password that the address carries.
TEST_F(DesktopShellE2eTest, AnUnusableEndpointOverrideStopsStartUpNamingTheVariable)
{
    const std::pair<const char*, const char*> settings[] = {
        {"BREVALO_UPLOAD_URL", "ftp://nowhere"},
        {"BREVALO_SERVER_URL", "htp://admin:Hunter2@127.0.0.1/"},
    };
    for (const auto& [variable, value] : settings) {
        SCOPED_TRACE(variable);
        QProcess process;
        QProcessEnvironment environment = environment_;
        environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
        process.setProcessEnvironment(environment);
        process.start(executable());
        ASSERT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitCode(), 2);
        const std::string errors = process.readAllStandardError().toStdString();
        EXPECT_THAT(errors, testing::HasSubstr(variable));
        EXPECT_THAT(errors, testing::Not(testing::HasSubstr("Hunter2")));
    }
}

} // namespace
} // namespace brevalo
