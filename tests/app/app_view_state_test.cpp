#include "app/app_view_state.h"

#include "support/fake_desktop_services.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using testing::ElementsAre;
using namespace brevalo::test;

struct Fixture {
    std::shared_ptr<RecordingTrayService> tray = std::make_shared<RecordingTrayService>();
    std::shared_ptr<RecordingWindowService> window = std::make_shared<RecordingWindowService>();
    AppViewState state{tray, window, QStringLiteral("assets/graphics/tray_icon_original.png")};
};

TEST(AppViewStateTest, InitStateInstallsTheTrayIconAndMenu)
{
    Fixture f;
    f.state.initState();
    EXPECT_THAT(f.tray->calls, ElementsAre(QStringLiteral("setIcon assets/graphics/tray_icon_original.png"),
                                           QStringLiteral("setMenu")));
    EXPECT_THAT(f.tray->menu, ElementsAre(TrayMenuItem::item(QStringLiteral("show_window"), QStringLiteral("Open App")),
                                          TrayMenuItem::divider(),
                                          TrayMenuItem::item(QStringLiteral("exit_app"), QStringLiteral("Quit App"))));
    EXPECT_THAT(f.tray->listeners, ElementsAre(&f.state));
    EXPECT_THAT(f.window->listeners, ElementsAre(&f.state));
}

TEST(AppViewStateTest, EventsActOnTheWindowAndTray)
{
    struct Case {
        const char* name;
        std::function<void(AppViewState&)> event;
        QStringList windowCalls;
        QStringList trayCalls;
    };
    const Case cases[] = {
        {"close request hides", [](AppViewState& s) { s.onWindowClose(); }, {QStringLiteral("hide")}, {}},
        {"focus does nothing", [](AppViewState& s) { s.onWindowFocus(); }, {}, {}},
        {"left click opens the menu",
         [](AppViewState& s) { s.onTrayIconMouseDown(); },
         {},
         {QStringLiteral("popUpMenu")}},
        {"right click opens the same menu",
         [](AppViewState& s) { s.onTrayIconRightMouseDown(); },
         {},
         {QStringLiteral("popUpMenu")}},
        {"Open App shows",
         [](AppViewState& s) { s.onTrayMenuItemClick(QStringLiteral("show_window")); },
         {QStringLiteral("show")},
         {}},
        {"Quit App destroys",
         [](AppViewState& s) { s.onTrayMenuItemClick(QStringLiteral("exit_app")); },
         {QStringLiteral("destroy")},
         {}},
        {"unknown key does nothing", [](AppViewState& s) { s.onTrayMenuItemClick(QStringLiteral("other")); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.event(f.state);
        EXPECT_EQ(f.window->calls, c.windowCalls);
        EXPECT_EQ(f.tray->calls, c.trayCalls);
    }
}

TEST(AppViewStateTest, DisposeRemovesBothListeners)
{
    Fixture f;
    f.state.initState();
    f.state.dispose();
    EXPECT_TRUE(f.tray->listeners.empty());
    EXPECT_TRUE(f.window->listeners.empty());
}

} // namespace
} // namespace brevalo
