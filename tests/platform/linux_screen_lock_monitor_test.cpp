#include "platform/linux/linux_screen_lock_monitor.h"
#include "platform/linux/x11_screen_saver_suspension.h"
#include "support/await.h"
#include "support/private_xvfb.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace brevalo {
namespace {

using State = ScreenLockMonitor::State;

const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");

// Answers method calls on one object path with a function of the call.
class FakeObject : public QDBusVirtualObject {
public:
    explicit FakeObject(std::function<QVariant(const QDBusMessage&)> answer) : answer_(std::move(answer)) {}

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QVariant answer = answer_(message);
        if (!answer.isValid())
            return false;
        connection.send(message.createReply(answer));
        return true;
    }

private:
    std::function<QVariant(const QDBusMessage&)> answer_;
};

// logind and the desktop's screen saver on the tests' session bus, each on a connection of its own that owns
// the service's name; a stranger sends the same signals from a connection that owns nothing.
class LinuxScreenLockMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs a session bus (the tests run in one)";
    }

    void TearDown() override
    {
        for (const char* name : {"fake-logind", "fake-saver", "stranger"}) {
            QDBusConnection bus{QLatin1String(name)};
            if (bus.isConnected()) {
                bus.unregisterService(QLatin1String(LinuxScreenLockMonitor::logindService));
                bus.unregisterService(QStringLiteral("org.gnome.ScreenSaver"));
            }
            QDBusConnection::disconnectFromBus(QLatin1String(name));
        }
    }

    static QDBusConnection connection(const char* name)
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(name));
    }

    // logind with this process's session at sessionPath, locked or not.
    void startLogind(bool locked)
    {
        lockedHint = locked;
        logind = connection("fake-logind");
        ASSERT_TRUE(logind.registerService(QLatin1String(LinuxScreenLockMonitor::logindService)));
        logind.registerVirtualObject(QLatin1String(LinuxScreenLockMonitor::logindPath), &manager);
        logind.registerVirtualObject(sessionPath, &session);
    }

    // From logind, the property changes with the signal; a stranger changes nothing.
    void lockedHintChanged(QDBusConnection& from, bool locked)
    {
        if (from.name() == logind.name())
            lockedHint = locked;
        QDBusMessage signal = QDBusMessage::createSignal(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QLatin1String(LinuxScreenLockMonitor::logindSession)
               << QVariantMap{{QStringLiteral("LockedHint"), locked}} << QStringList();
        from.send(signal);
    }

    static void saverActiveChanged(QDBusConnection& from, bool active)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/gnome/ScreenSaver"),
                                       QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"));
        signal << active;
        from.send(signal);
    }

    std::unique_ptr<LinuxScreenLockMonitor> monitor()
    {
        auto made = std::make_unique<LinuxScreenLockMonitor>(QDBusConnection::sessionBus(),
                                                             QDBusConnection::sessionBus(), [this] { return display; });
        made->setChangeHandler([this] { ++changes; });
        return made;
    }

    bool lockedHint = false;
    State display = State::Shown;
    int changes = 0;
    QDBusConnection logind{QString()};
    FakeObject manager{[](const QDBusMessage& call) {
        return call.member() == QStringLiteral("GetSessionByPID") ? QVariant::fromValue(QDBusObjectPath(sessionPath))
                                                                  : QVariant();
    }};
    FakeObject session{[this](const QDBusMessage& call) {
        const bool asked = call.member() == QStringLiteral("Get") &&
                           call.arguments().value(1).toString() == QStringLiteral("LockedHint");
        return asked ? QVariant::fromValue(QDBusVariant(lockedHint)) : QVariant();
    }};
};

TEST_F(LinuxScreenLockMonitorTest, TheSessionsLockIsFollowedFromLogindOnly)
{
    startLogind(false);
    const auto watching = monitor();
    ASSERT_TRUE(test::processEventsUntil([&] { return watching->sessionPath() == sessionPath; }));
    EXPECT_EQ(watching->state(), State::Shown);

    lockedHintChanged(logind, true);
    EXPECT_TRUE(test::processEventsUntil([&] { return watching->state() == State::Locked; }));
    EXPECT_EQ(changes, 1);

    // A stranger's unlock is no unlock.
    QDBusConnection stranger = connection("stranger");
    lockedHintChanged(stranger, false);
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(watching->state(), State::Locked);

    lockedHintChanged(logind, false);
    EXPECT_TRUE(test::processEventsUntil([&] { return watching->state() == State::Shown; }));
    EXPECT_EQ(changes, 2);

    // What the X server says of the display counts while the session is unlocked.
    display = State::DisplayOff;
    EXPECT_EQ(watching->state(), State::DisplayOff);
}

TEST_F(LinuxScreenLockMonitorTest, ASessionLockedAtStartIsLocked)
{
    startLogind(true);
    const auto watching = monitor();
    EXPECT_TRUE(test::processEventsUntil([&] { return watching->state() == State::Locked; }));
}

TEST_F(LinuxScreenLockMonitorTest, TheDesktopsScreenSaverLocksToo)
{
    QDBusConnection saver = connection("fake-saver");
    ASSERT_TRUE(saver.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    FakeObject screenSaver([](const QDBusMessage& call) {
        return call.member() == QStringLiteral("GetActive") ? QVariant(false) : QVariant();
    });
    saver.registerVirtualObject(QStringLiteral("/org/gnome/ScreenSaver"), &screenSaver);
    const auto watching = monitor();
    test::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(watching->state(), State::Shown);

    saverActiveChanged(saver, true);
    EXPECT_TRUE(test::processEventsUntil([&] { return watching->state() == State::Locked; }));
    QDBusConnection stranger = connection("stranger");
    saverActiveChanged(stranger, false);
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(watching->state(), State::Locked);
    saverActiveChanged(saver, false);
    EXPECT_TRUE(test::processEventsUntil([&] { return watching->state() == State::Shown; }));
    saver.unregisterObject(QStringLiteral("/org/gnome/ScreenSaver"));
}

TEST_F(LinuxScreenLockMonitorTest, NoBusesNoCrash)
{
    const QDBusConnection nowhere =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
    LinuxScreenLockMonitor watching(nowhere, nowhere, [] { return State::Shown; });
    EXPECT_EQ(watching.state(), State::Shown);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

// The X server's own screen saver on a real Xvfb, set to start after a second of no input: held off while
// captures are scheduled and back when they stop; one that another program forces on is no lock.
TEST(X11ScreenSaverTest, TheServersSaverIsHeldOffWhileCapturingAndIsNoLock)
{
    if (QProcess::execute(QStringLiteral("xset"), {QStringLiteral("-version")}) < 0)
        GTEST_SKIP() << "needs xset (x11-xserver-utils)";
    test::PrivateXvfb xvfb(QSize(640, 480));
    ASSERT_TRUE(xvfb.started());
    xcb_connection_t* connection = xcb_connect(xvfb.display().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const auto xset = [&](const QStringList& arguments) {
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("xset"),
                              QStringList{QStringLiteral("-display"), QString::fromLatin1(xvfb.display())} + arguments),
            0);
    };
    const auto saverOn = [&] {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
            xcb_screensaver_query_info_reply(connection, xcb_screensaver_query_info(connection, screen->root), nullptr),
            &std::free);
        return info && info->state == XCB_SCREENSAVER_STATE_ON;
    };
    xset({QStringLiteral("s"), QStringLiteral("1"), QStringLiteral("0")});
    ASSERT_TRUE(test::processEventsUntil(saverOn, 5000)) << "the saver starts after a second";
    xset({QStringLiteral("s"), QStringLiteral("reset")});
    {
        X11ScreenSaverSuspension suspension(connection);
        suspension.setCapturing(true);
        ASSERT_TRUE(suspension.suspended());
        // The server's timer, not ours: it has to be waited for on the clock.
        EXPECT_FALSE(test::processEventsUntil(saverOn, 3000)) << "held off for three times its timeout";
        suspension.setCapturing(false);
        EXPECT_TRUE(test::processEventsUntil(saverOn, 5000)) << "back once captures stop";
    }
    xset({QStringLiteral("s"), QStringLiteral("activate")});
    EXPECT_TRUE(saverOn());
    EXPECT_EQ(LinuxScreenLockMonitor::x11DisplayState(connection), State::Shown) << "the frame decides";
    EXPECT_EQ(LinuxScreenLockMonitor::x11DisplayState(nullptr), State::Shown);
    xcb_disconnect(connection);
}

} // namespace
} // namespace brevalo
