#include "app/launch_at_startup_util.h"
#include "platform/linux/xdg_autostart_service.h"
#include "support/unwritable_folder.h"
#include "ui/home/home_page_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::HomePageTest;

// The drawer's Autostart box over the desktop's real autostart folder (in the test's own home): it shows
// what the folder holds. While the folder cannot be written, a click's tick goes again and the drawer says
// why; once it can, the next click takes and the reason goes.
TEST_F(HomePageTest, TheAutostartBoxShowsWhatTheDesktopHas)
{
    const auto desktop = std::make_shared<XdgAutostartService>();
    const QString entry = desktop->entryPath();
    const QString folder = QFileInfo(entry).path();
    QDir(folder).removeRecursively();
    select();
    services = viewServices();
    services.launchAtStartup =
        std::make_shared<LaunchAtStartupUtil>(desktop, QStringLiteral("/opt/brevalo/brevalo-screen-capture"));
    window = std::make_unique<test::PageWindow>(services);
    ASSERT_TRUE(window->waitForPage("homePage"));
    openDrawer();
    const auto checked = [&] { return item("autostartBox")->property("checked").toBool(); };
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("autostartBox"); }));
    EXPECT_FALSE(checked());
    EXPECT_FALSE(shown("autostartError"));

    {
        // Unwritable for root too: the folder is moved aside and a file takes its name.
        QDir().mkpath(folder);
        test::UnwritableFolder blocked(folder);
        window->click(item("autostartBox"));
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("autostartError"); }));
        ASSERT_TRUE(test::processEventsUntil([&] { return !checked(); })) << "the tick of a change that failed";
        EXPECT_EQ(text("autostartError"),
                  QStringLiteral("Autostart could not be changed: cannot create the autostart folder"));
        for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
            settings->appOptions.set(AppOptions::of(mode, std::nullopt));
            test::processEventsUntil([] { return false; }, 300);
            save(QStringLiteral("drawer_autostart_failed"));
        }
    }

    window->click(item("autostartBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !shown("autostartError"); }));
    EXPECT_TRUE(QFileInfo::exists(entry));
    EXPECT_TRUE(checked());

    window->click(item("autostartBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !QFileInfo::exists(entry); }));
    ASSERT_TRUE(test::processEventsUntil([&] { return !checked(); }));
    QDir(folder).removeRecursively();
}

// With Autostart shown, the drawer's preferences outgrow the default window: the panel scrolls with the
// wheel and follows the keyboard to sign-out and back, and nothing stays out of reach.
TEST_F(HomePageTest, TheDrawerScrollsToWhatDoesNotFit)
{
    select();
    services = viewServices();
    services.launchAtStartup = std::make_shared<LaunchAtStartupUtil>(
        std::make_shared<XdgAutostartService>(), QStringLiteral("/opt/brevalo/brevalo-screen-capture"));
    window = std::make_unique<test::PageWindow>(services);
    ASSERT_TRUE(window->waitForPage("homePage"));
    openDrawer();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("autostartBox"); }));
    QQuickItem* scroller = item("drawerScroller");
    const auto inView = [&](const char* name) {
        const QQuickItem* control = item(name);
        const qreal top = control->mapToItem(scroller, QPointF(0, 0)).y();
        return top >= 0 && top + control->height() <= scroller->height();
    };
    ASSERT_FALSE(inView("versionText")) << "the content fits: nothing to scroll";
    EXPECT_TRUE(inView("userName"));
    save(QStringLiteral("drawer_top"));

    // A notch at a time, as a wheel turns.
    const auto wheelUntil = [&](int notch, const std::function<bool()>& seen) {
        for (int i = 0; i < 10 && !seen(); ++i) {
            window->wheel(item("uploadRetryBox"), notch);
            test::processEventsUntil(seen, 300);
        }
        return seen();
    };
    ASSERT_TRUE(wheelUntil(-1, [&] { return inView("versionText") && inView("logoutButton"); }));
    EXPECT_FALSE(inView("userName"));
    save(QStringLiteral("drawer_scrolled"));
    ASSERT_TRUE(wheelUntil(1, [&] { return inView("userName"); }));

    // Tab goes down the panel to sign-out, which comes into view; back up with Shift+Tab to the team.
    for (int i = 0; i < 20 && !item("logoutButton")->hasActiveFocus(); ++i)
        window->key(Qt::Key_Tab);
    ASSERT_TRUE(item("logoutButton")->hasActiveFocus());
    ASSERT_TRUE(test::processEventsUntil([&] { return inView("logoutButton"); }));
    for (int i = 0; i < 20 && !item("teamBox")->hasActiveFocus(); ++i)
        window->key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(item("teamBox")->hasActiveFocus());
    ASSERT_TRUE(test::processEventsUntil([&] { return inView("teamBox"); }));
}

} // namespace
} // namespace brevalo
