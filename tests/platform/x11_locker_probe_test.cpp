#include "platform/linux/x11_locker_probe.h"
#include "support/private_xvfb.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

namespace brevalo {
namespace {

constexpr QSize screenSize(1280, 1024);

// A client of the test's own: a window where it is asked for (override-redirect or managed), and the
// keyboard's and the pointer's grabs.
class Client {
public:
    explicit Client(const QByteArray& display) : connection_(xcb_connect(display.constData(), nullptr))
    {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~Client() { xcb_disconnect(connection_); }

    void window(QRect area, bool overrideRedirect)
    {
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {screen_->black_pixel, overrideRedirect ? 1u : 0u};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, std::int16_t(area.x()),
                          std::int16_t(area.y()), std::uint16_t(area.width()), std::uint16_t(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window);
        xcb_aux_sync();
    }
    bool grab()
    {
        const auto keyboard = xcb_grab_keyboard_reply(connection_,
                                                      xcb_grab_keyboard(connection_, 0, screen_->root, XCB_CURRENT_TIME,
                                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                                      nullptr);
        const auto pointer =
            xcb_grab_pointer_reply(connection_,
                                   xcb_grab_pointer(connection_, 0, screen_->root, 0, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                   nullptr);
        const bool grabbed = keyboard && pointer && keyboard->status == XCB_GRAB_STATUS_SUCCESS &&
                             pointer->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(keyboard);
        std::free(pointer);
        return grabbed;
    }

private:
    void xcb_aux_sync()
    {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    const xcb_screen_t* screen_;
};

// What makes a locker, and what alone does not: the grabs and an unmanaged window over the whole screen.
TEST(X11LockerProbeTest, ALockerHoldsTheInputAndAWindowOverTheWholeScreen)
{
    test::PrivateXvfb xvfb(screenSize);
    ASSERT_TRUE(xvfb.started());
    X11LockerProbe probe(xvfb.display());
    EXPECT_FALSE(probe.lockerShown()) << "an empty desktop";

    const struct {
        const char* name;
        QRect window;
        bool overrideRedirect;
        bool grabs;
        bool locker;
    } cases[] = {
        {"a full-screen unmanaged window that grabs", QRect(QPoint(), screenSize), true, true, true},
        {"with a border's worth off the edge", QRect(-2, -2, 1284, 1028), true, true, true},
        {"a menu: grabs with a small unmanaged window", QRect(100, 100, 200, 300), true, true, false},
        {"a kiosk browser: full screen, nothing grabbed", QRect(QPoint(), screenSize), true, false, false},
        {"a managed full-screen window that grabs", QRect(QPoint(), screenSize), false, true, false},
        {"all but a strip of the screen", QRect(0, 0, 1280, 1000), true, true, false},
    };
    for (const auto& c : cases) {
        Client client(xvfb.display());
        client.window(c.window, c.overrideRedirect);
        if (c.grabs) {
            ASSERT_TRUE(client.grab()) << c.name;
        }
        EXPECT_EQ(probe.lockerShown(), c.locker) << c.name;
    }
    EXPECT_FALSE(probe.lockerShown()) << "the clients are gone";
    // A probe that found no locker gave the grab back: another client can take it.
    {
        Client cover(xvfb.display());
        cover.window(QRect(QPoint(), screenSize), true);
        EXPECT_FALSE(probe.lockerShown());
        EXPECT_TRUE(cover.grab());
    }
    X11LockerProbe nowhere(":999999");
    EXPECT_FALSE(nowhere.lockerShown());
}

// Real lockers of the distribution, over a patterned desktop: whatever they show, they hold the screen.
TEST(X11LockerProbeTest, DebiansLockersAreKnown)
{
    test::PrivateXvfb xvfb(screenSize);
    ASSERT_TRUE(xvfb.started());
    QImage desktop(screenSize, QImage::Format_RGB32);
    for (int y = 0; y < desktop.height(); ++y)
        for (int x = 0; x < desktop.width(); ++x)
            desktop.setPixel(x, y, ((x / 24 + y / 24) % 2) ? qRgb(0x3D, 0x7E, 0xA6) : qRgb(0x16, 0x32, 0x4F));
    ASSERT_TRUE(xvfb.show(desktop));
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("lock.png"));
    desktop.save(picture);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
    } lockers[] = {
        {"i3lock, one colour",
         QStringLiteral("i3lock"),
         {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("000000")}},
        {"i3lock with a picture", QStringLiteral("i3lock"), {QStringLiteral("-n"), QStringLiteral("-i"), picture}},
        {"xsecurelock", QStringLiteral("xsecurelock"), {}},
    };
    X11LockerProbe probe(xvfb.display());
    for (const auto& locker : lockers) {
        SCOPED_TRACE(locker.name);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(locker.program, locker.arguments);
        if (!process.waitForStarted(5000)) {
            ADD_FAILURE() << "not installed (scripts/setup.sh installs it)";
            continue;
        }
        QDeadlineTimer deadline(10000);
        while (!probe.lockerShown() && !deadline.hasExpired() && process.state() == QProcess::Running)
            QThread::msleep(50);
        EXPECT_TRUE(probe.lockerShown()) << "within 10 s of its start";
        process.terminate();
        process.waitForFinished(5000);
        EXPECT_FALSE(probe.lockerShown()) << "after it ended";
    }
}

} // namespace
} // namespace brevalo
