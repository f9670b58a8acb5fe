#include "support/in_memory_secret_store.h"
#include "support/unwritable_folder.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/home/home_bloc.h"
#include "ui/home/home_page_fixture.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleHints>
#include <QWindow>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::FakeHttpServer;
using test::HomePageTest;

TEST_F(HomePageTest, APersonWatchesACapturePausesStopsAndSignsOut)
{
    select();
    openWindow();
    ASSERT_TRUE(window->waitForPage("homePage"));
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("capturingText"); }));
    EXPECT_EQ(text("capturingText"), QStringLiteral("Screen capture is being uploaded to: Lobby screen"));
    EXPECT_FALSE(shown("preview")) << "no capture yet";

    ASSERT_TRUE(waitForStatus(QStringLiteral("Uploaded Successfully")));
    EXPECT_EQ(uploads, 1);
    EXPECT_THAT(tray->toolTip.toStdString(), testing::HasSubstr("Last upload "));
    EXPECT_TRUE(shown("preview"));
    EXPECT_EQ(item("statusText")->property("color").value<QColor>(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_THAT(text("capturedText").toStdString(), testing::StartsWith("Last captured: "));
    EXPECT_EQ(text("assetInfoText"), QStringLiteral("Taking screen capture every minute. Upload resolution: 720p."));
    EXPECT_TRUE(windowService->calls.contains(QStringLiteral("hide")));
    EXPECT_TRUE(windowService->calls.contains(QStringLiteral("show")));

    // Pause: the button turns to Resume on green.
    window->click(item("pauseButton"));
    ASSERT_TRUE(test::processEventsUntil([&] { return text("pauseButton") == QStringLiteral("Resume"); }));
    EXPECT_EQ(item("pauseButton")->property("backgroundColor").value<QColor>(), QColor(0x4C, 0xAF, 0x50));

    // Stop: the body offers to select an asset, and the actions go.
    window->click(item("stopButton"));
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("selectAssetButton"); }));
    EXPECT_FALSE(shown("pauseButton"));
    EXPECT_EQ(tray->toolTip, QStringLiteral("Brevalo Screen Capture\nNo asset selected"));
    EXPECT_EQ(text("selectAssetText"), QStringLiteral("Select the Panomira app to map to"));

    // The drawer's display mode switches the theme at once.
    openDrawer();
    EXPECT_EQ(text("userName"), QStringLiteral("Ada Lovelace"));
    EXPECT_THAT(text("versionText").toStdString(), testing::StartsWith("Version "));
    EXPECT_FALSE(shown("autostartBox")) << "launch at startup is not supported here";
    QMetaObject::invokeMethod(item("themeModeBox"), "activated", Q_ARG(int, 2));
    ASSERT_TRUE(test::processEventsUntil([&] { return services.theme->dark(); }));

    window->click(item("logoutButton"));
    ASSERT_TRUE(window->waitForPage("loginPage"));
    EXPECT_EQ(window->depth(), 1);
    EXPECT_EQ(tray->toolTip, QStringLiteral("Brevalo Screen Capture\nSigned out"));
}

TEST_F(HomePageTest, FailedUploadsAndTheSavedTeam)
{
    uploadAnswer = [] { return FakeHttpServer::Reply::text(503, "busy"); };
    select();
    openWindow();
    ASSERT_TRUE(window->waitForPage("homePage"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Upload failed")));
    EXPECT_EQ(item("statusText")->property("color").value<QColor>(), QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(shown("preview")) << "the capture is shown even when its upload failed";
    EXPECT_THAT(tray->toolTip.toStdString(), testing::HasSubstr("Upload failed at "));

    // A capture that fails (the screen gives no picture) says so in the same place, and the preview keeps
    // the last capture.
    screen->screen = QImage();
    window->click(item("takeScreenshotButton"));
    ASSERT_TRUE(test::processEventsUntil([&] {
        advance(100);
        return text("statusText").startsWith(QStringLiteral("Capture failed at "));
    }));
    EXPECT_EQ(item("statusText")->property("color").value<QColor>(), QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(shown("preview"));
    EXPECT_THAT(tray->toolTip.toStdString(), testing::HasSubstr("Capture failed at "));

    // A blank screen is held back: the status and the tray say so, and that no upload reached the sign.
    screen->screen = QImage(1280, 720, QImage::Format_RGB32);
    screen->screen.fill(Qt::black);
    window->click(item("takeScreenshotButton"));
    ASSERT_TRUE(test::processEventsUntil([&] {
        advance(100);
        return text("statusText") == QStringLiteral("Blank screen: nothing on the sign yet");
    }));
    EXPECT_THAT(tray->toolTip.toStdString(), testing::HasSubstr("Blank screen: nothing on the sign yet"));

    openDrawer();
    EXPECT_EQ(item("teamBox")->property("currentIndex").toInt(), 0);
    // Retrying failed uploads is on unless switched off, and the switch is stored.
    EXPECT_TRUE(item("uploadRetryBox")->property("checked").toBool());
    window->click(item("uploadRetryBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !item("uploadRetryBox")->property("checked").toBool(); }));
    EXPECT_FALSE(settings->uploadRetry.value());
    // Blank screens are held back unless switched on.
    EXPECT_FALSE(item("uploadBlankFramesBox")->property("checked").toBool());
    window->click(item("uploadBlankFramesBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return item("uploadBlankFramesBox")->property("checked").toBool(); }));
    EXPECT_TRUE(settings->uploadBlankFrames.value());

    // Only changed screens are uploaded when switched on: the next regular capture of the same screen is
    // held back, and the status and the tray say since when the sign has it.
    EXPECT_FALSE(item("uploadOnlyChangedBox")->property("checked").toBool());
    window->click(item("uploadOnlyChangedBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return item("uploadOnlyChangedBox")->property("checked").toBool(); }));
    EXPECT_TRUE(settings->uploadOnlyChanged.value());
    window->key(Qt::Key_Escape);
    ASSERT_TRUE(
        test::processEventsUntil([&] { return !window->find<QObject>("drawer")->property("visible").toBool(); }));
    uploadAnswer = [] { return FakeHttpServer::Reply::json(200, R"({"http_code":200,"assembly_id":"as-1"})"); };
    screen->screen = test::desktopPicture();
    window->click(item("takeScreenshotButton"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uploaded Successfully")));
    const int uploaded = uploads;
    ASSERT_TRUE(test::processEventsUntil([&] {
        advance(1000);
        return text("statusText").startsWith(QStringLiteral("Unchanged since "));
    }));
    EXPECT_EQ(uploads, uploaded);
    EXPECT_THAT(tray->toolTip.toStdString(), testing::HasSubstr("Unchanged since "));
}

// What a failed profile load says: the account without a team (with sign-out only, as trying again cannot
// help), the service's own words, and the general text for anything else.
TEST_F(HomePageTest, TheErrorPageSaysWhatWentWrong)
{
    struct Case {
        const char* name;
        int status;
        QByteArray answer;
        const char* text;
        bool tryAgain;
    };
    const Case cases[] = {
        {"no team", 200, R"({"data":{"me":{"_id":"p1","name":"Ada Lovelace","teams":[]}}})",
         "This account belongs to no team. Ask your administrator to add it to one.", false},
        {"the service's words", 200,
         R"({"errors":[{"message":"denied","extensions":{"code":"FORBIDDEN","response":)"
         R"({"statusCode":403,"message":"This account is suspended."}}}]})",
         "This account is suspended.", true},
        {"a broken answer", 502, "<html>bad gateway</html>", "Sorry! Something went wrong", true},
    };
    const auto answer = graphql;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphql = [&](const FakeHttpServer::Request& request) {
            if (request.body.contains("ReadProfile"))
                return FakeHttpServer::Reply::json(c.status, c.answer);
            return answer(request);
        };
        openWindow();
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("errorLogoutButton"); }));
        EXPECT_EQ(text("errorPageText"), QString::fromUtf8(c.text));
        EXPECT_EQ(shown("tryAgainButton"), c.tryAgain);
        EXPECT_EQ(text("errorLogoutButton"), QStringLiteral("Logout"));
        if (c.tryAgain) {
            EXPECT_EQ(text("tryAgainButton"), QStringLiteral("Try Again"));
        }
        item("errorLogoutButton")->forceActiveFocus();
        EXPECT_EQ(window->tabChain(), c.tryAgain ? test::PageWindow::names({"tryAgainButton", "errorLogoutButton"})
                                                 : test::PageWindow::names({"errorLogoutButton"}));
        save(QStringLiteral("error_") + QString::fromLatin1(c.name).replace(u' ', u'_').remove(u'\''));
        if (!c.tryAgain) {
            // Signing out (Enter on the button) is the way out for the account without a team.
            item("errorLogoutButton")->forceActiveFocus();
            window->key(Qt::Key_Enter);
            ASSERT_TRUE(window->waitForPage("loginPage"));
            signIn();
        }
        window.reset();
    }
}

// A sign-out that fails from the drawer (the settings folder unwritable for a moment): the drawer goes, and
// the error bar shows uncovered, its own red drawn on the window.
TEST_F(HomePageTest, AFailedSignOutFromTheDrawerShowsItsErrorUncovered)
{
    select();
    openWindow();
    ASSERT_TRUE(window->waitForPage("homePage"));
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("menuButton"); }));
    openDrawer();
    // The credential store keeps the token and the settings file cannot take the mark that replaces it.
    auto& store = static_cast<test::InMemorySecretStore&>(*secrets);
    store.mode = test::InMemorySecretStore::Mode::ReadOnly;
    test::UnwritableFolder unwritable(temporary.folder);
    QPointer<QObject> drawer = window->find<QObject>("drawer");
    window->click(item("logoutButton"));
    ASSERT_TRUE(
        test::processEventsUntil([&] { return drawer && shown("errorBar") && !drawer->property("visible").toBool(); }));
    EXPECT_EQ(text("errorBarText"), QStringLiteral("Sorry! Something went wrong"));
    EXPECT_EQ(window->currentPage(), QStringLiteral("homePage"));
    QQuickItem* bar = item("errorBar");
    const QImage picture = window->grab();
    for (const QPointF& spot : {QPointF(4, 4), QPointF(bar->width() - 4, bar->height() - 4)}) {
        const QPoint pixel = bar->mapToScene(spot).toPoint();
        EXPECT_EQ(QColor(picture.pixel(pixel)), services.theme->errorColor()) << pixel.x() << "," << pixel.y();
    }
    save(QStringLiteral("sign_out_failed"));
    unwritable.restore();
    store.mode = test::InMemorySecretStore::Mode::Working;
}

// A setting that cannot be saved (a full disk) says so under the capture until a save succeeds: what is
// chosen now would be gone after a restart.
TEST_F(HomePageTest, SettingsThatCannotBeSavedAreShownUntilTheyAre)
{
    select();
    openWindow();
    ASSERT_TRUE(window->waitForPage("homePage"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uploaded Successfully")));
    EXPECT_FALSE(shown("settingsUnsavedText"));

    openDrawer();
    test::UnwritableFolder unwritable(temporary.folder);
    window->click(item("uploadRetryBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("settingsUnsavedText"); }));
    EXPECT_THAT(text("settingsUnsavedText").toStdString(), testing::HasSubstr("Settings cannot be saved"));

    unwritable.restore();
    window->click(item("uploadRetryBox"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !shown("settingsUnsavedText"); }));
}

// However it is asked for (a double click on "Select Asset", a click as the picker opens by itself), the
// picker is pushed once, and closing it leaves home.
TEST_F(HomePageTest, ThePickerOpensOnce)
{
    select();
    openWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("selectAssetActionButton"); }));
    // The button's action twice before the first is handled: two clicks slower than a double click (which
    // the toolkit folds into one) but quicker than the stack's transition.
    auto* home = window->root()->findChild<HomeBloc*>();
    ASSERT_NE(home, nullptr);
    home->selectAsset();
    home->selectAsset();
    ASSERT_TRUE(window->waitForPage("selectAssetPage"));
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(window->depth(), 2);

    // A request that arrives while the picker is on top is dropped.
    home->selectAsset();
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(window->depth(), 2);
    window->click(item("backButton"));
    ASSERT_TRUE(window->waitForPage("homePage"));
    test::processEventsUntil([] { return false; }, 500);
    EXPECT_EQ(window->currentPage(), QStringLiteral("homePage"));
    EXPECT_EQ(window->depth(), 1);
}

// An asset chosen elsewhere (the command line's --asset, the managed configuration) while the picker is
// open closes it, as a pick in it does: the window shows the home page with the capture. It kept showing
// "Select Asset" while the program already captured the chosen asset.
TEST_F(HomePageTest, AnAssetChosenElsewhereClosesThePicker)
{
    openWindow();
    ASSERT_TRUE(window->waitForPage("selectAssetPage")) << "nothing chosen: the picker opens by itself";
    session->changeAsset(Asset::fromJson(Json::parse(asset.toStdString())));
    ASSERT_TRUE(window->waitForPage("homePage"));
    test::processEventsUntil([] { return false; }, 500);
    EXPECT_EQ(window->depth(), 1);
    EXPECT_TRUE(shown("takeScreenshotButton"));

    // A later choice with home on top changes nothing of the stack.
    Asset other = Asset::fromJson(Json::parse(asset.toStdString()));
    other = other.rebuild([](Asset::Builder& b) { b.id = QStringLiteral("another"); });
    session->changeAsset(other);
    test::processEventsUntil([] { return false; }, 500);
    EXPECT_EQ(window->currentPage(), QStringLiteral("homePage"));
    EXPECT_EQ(window->depth(), 1);
}

// The permission given elsewhere (the system's settings, after "Grant Access") shows as soon as the window
// comes back to the front.
TEST_F(HomePageTest, ThePermissionIsCheckedAgainWhenTheWindowComesBack)
{
    select();
    screen->allowed = false;
    openWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("requestAccessButton"); }));
    EXPECT_EQ(text("permissionText").left(40), QStringLiteral("To use Brevalo Screen Capture, you need "));
    EXPECT_EQ(text("requestAccessButton"), QStringLiteral("Grant Access"));
    // The keyboard reaches the button (the title bar has no actions without the permission) and Space
    // asks.
    item("menuButton")->forceActiveFocus();
    EXPECT_EQ(window->tabChain(), test::PageWindow::names({"requestAccessButton", "menuButton"}));
    item("requestAccessButton")->forceActiveFocus();
    window->key(Qt::Key_Space);
    ASSERT_TRUE(test::processEventsUntil([&] { return screen->requests == 1; }));

    QWindow settings;
    settings.resize(200, 200);
    settings.show();
    settings.requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return !window->view().isActive(); }));
    screen->allowed = true;
    test::processEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(shown("requestAccessButton")) << "nothing changes while the window is behind";

    window->view().requestActivate();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("capturingText"); }));
    EXPECT_FALSE(shown("requestAccessButton"));
}

// Every control of the page, its title bar and its drawer is reached with Tab and works with Space, Enter
// and Return; the drawer's team choice with the arrow keys.
TEST_F(HomePageTest, TheKeyboardReachesAndUsesEveryControl)
{
    profile = R"({"data":{"me":{"_id":"p1","name":"Ada Lovelace","teams":[{"_id":"t1","name":"One"},)"
              R"({"_id":"t2","name":"Two"}]}}})";
    select();
    openWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("pauseButton"); }));
    item("menuButton")->forceActiveFocus();
    EXPECT_EQ(window->tabChain(), test::PageWindow::names({"takeScreenshotButton", "selectAssetActionButton",
                                                           "pauseButton", "stopButton", "menuButton"}));

    // Return pauses, Enter resumes.
    item("pauseButton")->forceActiveFocus();
    window->key(Qt::Key_Return);
    ASSERT_TRUE(test::processEventsUntil([&] { return text("pauseButton") == QStringLiteral("Resume"); }));
    EXPECT_EQ(item("pauseButton")->property("backgroundColor").value<QColor>(), services.theme->successColor());
    window->key(Qt::Key_Enter);
    ASSERT_TRUE(test::processEventsUntil([&] { return text("pauseButton") == QStringLiteral("Pause"); }));
    EXPECT_EQ(item("pauseButton")->property("backgroundColor").value<QColor>(), services.theme->warningColor());

    // Space opens the drawer, whose controls all take the keyboard, sign-out included.
    item("menuButton")->forceActiveFocus();
    window->key(Qt::Key_Space);
    ASSERT_TRUE(test::processEventsUntil([&] { return drawerOpen(); }));
    EXPECT_EQ(window->tabChain(),
              test::PageWindow::names({"teamBox", "displayBox", "uploadRetryBox", "uploadBlankFramesBox",
                                       "uploadOnlyChangedBox", "themeModeBox", "logoutButton"}));
    item("uploadBlankFramesBox")->forceActiveFocus();
    window->key(Qt::Key_Space);
    ASSERT_TRUE(test::processEventsUntil([&] { return item("uploadBlankFramesBox")->property("checked").toBool(); }));
    item("teamBox")->forceActiveFocus();
    window->key(Qt::Key_Down);
    ASSERT_TRUE(test::processEventsUntil([&] {
        return !window->find<QObject>("drawer")->property("visible").toBool();
    })) << "choosing a team closes the drawer";
    EXPECT_EQ(settings->team.value()->id(), QStringLiteral("t2"));

    openDrawer();
    EXPECT_EQ(item("teamBox")->property("currentIndex").toInt(), 1);
    item("logoutButton")->forceActiveFocus();
    window->key(Qt::Key_Return);
    ASSERT_TRUE(window->waitForPage("loginPage"));
}

// The display that feeds the sign, chosen in the drawer with the keyboard; unplugged, the page and the
// drawer say so and nothing is captured in its place; the administrator's choice shows disabled.
TEST_F(HomePageTest, TheDisplayIsChosenInTheDrawer)
{
    const DisplayInfo office{{QStringLiteral("HDMI-1"), {}, {}, {}}, QRect(0, 0, 1920, 1080), true};
    const DisplayInfo wall{{QStringLiteral("DP-2"), {}, {}, {}}, QRect(1920, 0, 1280, 1024), false};
    screen->connected = {office, wall};
    select();
    openWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("pauseButton"); }));
    EXPECT_FALSE(shown("displayNote"));
    openDrawer();
    EXPECT_EQ(item("displayBox")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(item("displayBox")->property("model").toStringList(),
              QStringList({QStringLiteral("Primary display"), QStringLiteral("HDMI-1 (1920 \u00d7 1080)"),
                           QStringLiteral("DP-2 (1280 \u00d7 1024)")}));
    EXPECT_FALSE(shown("displayDesktopText"));

    item("displayBox")->forceActiveFocus();
    window->key(Qt::Key_Down);
    window->key(Qt::Key_Down);
    ASSERT_TRUE(test::processEventsUntil([&] { return screen->chosen == wall.identity; }));
    EXPECT_EQ(settings->display.value().display, wall.identity) << "stored";
    EXPECT_EQ(item("displayBox")->property("currentIndex").toInt(), 2);

    screen->connected = {office};
    session->displaysChanged();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("displayNote"); }));
    EXPECT_EQ(text("displayNote"), QStringLiteral("DP-2 is not connected: nothing is captured until it is back"));
    EXPECT_EQ(item("displayBox")->property("model").toStringList().last(), QStringLiteral("DP-2 (not connected)"));
    EXPECT_EQ(item("displayBox")->property("currentIndex").toInt(), 2);
    EXPECT_THAT(tray->toolTip.toStdString(), testing::HasSubstr("DP-2 is not connected"));
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        settings->appOptions.set(AppOptions::of(mode, std::nullopt));
        test::processEventsUntil([] { return false; }, 300);
        save(QStringLiteral("display_missing_drawer"));
    }
    window->key(Qt::Key_Escape);
    ASSERT_TRUE(
        test::processEventsUntil([&] { return !window->find<QObject>("drawer")->property("visible").toBool(); }));
    session->captureNow();
    for (int i = 0; i < 100 && !text("statusText").startsWith(QStringLiteral("Display not connected")); ++i)
        advance(100);
    EXPECT_THAT(text("statusText").toStdString(), testing::StartsWith("Display not connected: "));
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        settings->appOptions.set(AppOptions::of(mode, std::nullopt));
        test::processEventsUntil([] { return false; }, 300);
        save(QStringLiteral("display_missing"));
    }
    settings->appOptions.set(AppOptions::of(ThemeMode::Light, std::nullopt));

    // Back: its picture at once (the cycle runs to its end here, not in a later test's time).
    screen->connected = {office, wall};
    session->displaysChanged();
    ASSERT_TRUE(test::processEventsUntil([&] { return !shown("displayNote"); }));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uploaded Successfully")));

    // Where the desktop asks which display to share, the drawer says so instead of offering a choice; where
    // the system captures its main display alone, it says nothing of displays.
    screen->connected = {};
    screen->desktopChooses = true;
    session->displaysChanged();
    openDrawer();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("displayDesktopText"); }));
    EXPECT_EQ(text("displayDesktopText"), QStringLiteral("The desktop asks which display to share"));
    EXPECT_FALSE(shown("displayBox"));
    screen->desktopChooses = false;
    session->displaysChanged();
    ASSERT_TRUE(test::processEventsUntil([&] { return !shown("displayDesktopText"); }));
    EXPECT_FALSE(shown("displayBox"));
    window.reset();

    // Set by the administrator: shown, not changed. (The locks come after the controls first read them,
    // and showed them enabled all the same.)
    screen->connected = {office, wall};
    session->displaysChanged();
    const QString managed = QStringLiteral("/etc/brevalo/managed.json");
    settings->display.setManagedBy(managed);
    settings->team.setManagedBy(managed);
    settings->uploadOnlyChanged.setManagedBy(managed);
    services = viewServices();
    window = std::make_unique<test::PageWindow>(services);
    ASSERT_TRUE(test::processEventsUntil([&] { return shown("pauseButton"); }));
    openDrawer();
    EXPECT_FALSE(item("displayBox")->isEnabled());
    EXPECT_FALSE(item("teamBox")->isEnabled());
    EXPECT_FALSE(item("uploadOnlyChangedBox")->isEnabled());
    EXPECT_TRUE(item("uploadRetryBox")->isEnabled());
    EXPECT_EQ(item("displayBox")->property("currentIndex").toInt(), 2);
}

// The page behind an open drawer is dimmed darker in both themes (the toolkit's dim is light grey in the
// dark one, which washed the page out).
TEST_F(HomePageTest, TheDrawerDimsThePageDarker)
{
    select();
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(int(mode));
        settings->appOptions.set(AppOptions::of(mode, std::nullopt));
        openWindow();
        ASSERT_TRUE(window->waitForPage("homePage"));
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("pauseButton"); }));
        // A corner of the page's background, beside the drawer.
        const QPoint spot(window->view().width() - 8, window->view().height() - 8);
        const QColor page = window->grab().pixelColor(spot);
        openDrawer();
        const QColor dimmed = window->grab().pixelColor(spot);
        EXPECT_LT(dimmed.lightness(), page.lightness() * 0.75)
            << page.name().toStdString() << " " << dimmed.name().toStdString();
        window.reset();
    }
}

// The pixels of an image that differ from its commonest colour, as a share of the whole.
double unevenShare(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    for (const int count : counts)
        most = std::max(most, count);
    return 1.0 - double(most) / double(image.width() * image.height());
}

// The drawer's theme list, opened by a click and chosen from by a click, in both themes: it covers what is
// under it while it is open (on the software scene graph a popup without its own background is drawn
// transparent, its choices over the check boxes), and leaves nothing behind once the theme has changed: a
// drawer made in that theme from the start, the pointer at the same place, looks the same, and the row
// under the pointer draws on itself alone (the style's ripple of the row under it was drawn over the
// user's name).
TEST_F(HomePageTest, TheThemeListCoversWhatIsUnderItAndLeavesNothingBehind)
{
    const auto openList = [&]() -> QObject* {
        auto* popup = item("themeModeBox")->property("popup").value<QObject*>();
        window->click(item("themeModeBox"));
        EXPECT_TRUE(test::processEventsUntil([&] { return popup->property("opened").toBool(); }));
        return popup;
    };
    // The list's frame in the window's pixels.
    const auto frameOf = [](QObject* popup) {
        auto* background = popup->property("background").value<QQuickItem*>();
        auto* content = popup->property("contentItem").value<QQuickItem*>();
        QQuickItem* frame = background ? background : content;
        return frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).toAlignedRect();
    };
    // Hover as a desktop with a mouse has it (the offscreen platform's hints have none).
    QStyleHints* hints = QGuiApplication::styleHints();
    const bool hovering = hints->useHoverEffects();
    hints->setUseHoverEffects(true);
    const auto restore = qScopeGuard([&] { hints->setUseHoverEffects(hovering); });
    select();
    const auto openHome = [&] {
        openWindow();
        ASSERT_TRUE(window->waitForPage("homePage"));
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("pauseButton"); }));
        openDrawer();
    };
    for (const ThemeMode from : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(int(from));
        const ThemeMode to = from == ThemeMode::Light ? ThemeMode::Dark : ThemeMode::Light;
        settings->appOptions.set(AppOptions::of(from, std::nullopt));
        openHome();
        QObject* popup = openList();
        ASSERT_NE(popup->property("background").value<QQuickItem*>(), nullptr) << "the list has a background";
        const QRect frame = frameOf(popup);
        save(QStringLiteral("drawer_theme_list"));
        // Without its choices the list's frame shows its background alone, nothing of the drawer under it.
        auto* content = popup->property("contentItem").value<QQuickItem*>();
        content->setVisible(false);
        const double uneven = unevenShare(window->grab().copy(frame.adjusted(2, 2, -2, -2)));
        content->setVisible(true);
        EXPECT_LT(uneven, 0.01) << "what is under the list shows through it";

        // The other theme, by a click on its line.
        const QString wanted = to == ThemeMode::Dark ? QStringLiteral("Dark Mode") : QStringLiteral("Light Mode");
        QQuickItem* line = nullptr;
        std::function<void(QQuickItem*)> look = [&](QQuickItem* under) {
            for (QQuickItem* child : under->childItems()) {
                if (child->property("text").toString() == wanted && child->property("highlighted").isValid())
                    line = child;
                look(child);
            }
        };
        look(content);
        ASSERT_NE(line, nullptr);
        // The pointer stays where it clicked, over the row under the list.
        const QPoint pointer = line->mapToScene(QPointF(line->width() / 2, line->height() / 2)).toPoint();
        window->click(line);
        ASSERT_TRUE(test::processEventsUntil([&] { return services.theme->dark() == (to == ThemeMode::Dark); }));
        ASSERT_TRUE(test::processEventsUntil([&] { return !popup->property("visible").toBool(); }));
        test::processEventsUntil([] { return false; }, 400);
        const QImage switched = window->grab();
        save(QStringLiteral("drawer_theme_switched"));
        window.reset();

        openHome();
        // Each row under the pointer draws on itself alone.
        const auto drawnBetween = [](const QImage& before, const QImage& after) {
            QRect drawn;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y))
                        drawn |= QRect(x, y, 1, 1);
            return drawn;
        };
        const QPoint away(window->view().width() - 10, window->view().height() - 10);
        for (const char* name : {"teamBox", "displayBox", "uploadRetryBox", "uploadBlankFramesBox",
                                 "uploadOnlyChangedBox", "themeModeBox", "logoutButton"}) {
            SCOPED_TRACE(name);
            QQuickItem* row = item(name);
            const QRect rect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height())).toAlignedRect();
            QTest::mouseMove(&window->view(), away);
            test::processEventsUntil([] { return false; }, 150);
            const QImage still = window->grab();
            QTest::mouseMove(&window->view(), rect.center());
            test::processEventsUntil([] { return false; }, 150);
            const QRect drawn = drawnBetween(still, window->grab());
            EXPECT_TRUE(row->property("hovered").toBool());
            EXPECT_TRUE(drawn.isEmpty() || rect.adjusted(-8, -8, 8, 8).contains(drawn))
                << "the row at " << rect.y() << " drew at " << drawn.x() << "," << drawn.y() << " " << drawn.width()
                << "x" << drawn.height();
        }
        // Every row starts at the panel's one left edge: labels, check boxes and icons alike.
        QTest::mouseMove(&window->view(), away);
        test::processEventsUntil([] { return false; }, 150);
        const QImage still = window->grab();
        const QRgb panel = still.pixel(2, still.height() - 2);
        QList<int> edges;
        for (const char* name : {"teamBox", "displayBox", "uploadRetryBox", "uploadBlankFramesBox",
                                 "uploadOnlyChangedBox", "themeModeBox", "logoutButton", "versionText"}) {
            QQuickItem* row = item(name);
            const QRect rect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height())).toAlignedRect();
            int edge = -1;
            for (int x = 0; x < rect.right() && edge < 0; ++x)
                for (int y = rect.top(); y <= rect.bottom() && edge < 0; ++y)
                    if (still.pixel(x, y) != panel)
                        edge = x;
            edges << edge;
        }
        // A glyph's or an icon's own margin moves it by a pixel at most.
        for (const int edge : edges)
            EXPECT_NEAR(edge, 16, 1) << "the rows' left edges: " << QDebug::toString(edges).toStdString();
        // Its name says what it chooses: "Display mode" read as the display's, the row above.
        QAccessibleInterface* theme = QAccessible::queryAccessibleInterface(item("themeModeBox"));
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->text(QAccessible::Name), QStringLiteral("Theme"));

        QTest::mouseMove(&window->view(), pointer);
        test::processEventsUntil([] { return false; }, 400);
        const QImage fresh = window->grab();
        const QRect drawerArea(0, 0, int(item("drawerScroller")->width()), switched.height());
        EXPECT_EQ(switched.copy(drawerArea), fresh.copy(drawerArea)) << "something of the list stayed behind";
        window.reset();
    }
}

// Writes each state of the home page, light and dark, for a look: <build>/tests/screenshots/home_*.png.
TEST_F(HomePageTest, Screenshots)
{
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(int(mode));
        settings->appOptions.set(AppOptions::of(mode, std::nullopt));
        settings->selection.set(std::nullopt);
        screen->allowed = true;
        uploadAnswer = [] { return FakeHttpServer::Reply::json(200, R"({"http_code":200,"assembly_id":"as-1"})"); };

        // Loading, then the error page.
        bool release = false;
        const auto answer = graphql;
        graphql = [&](const FakeHttpServer::Request& request) {
            auto reply = request.body.contains("ReadProfile")
                             ? FakeHttpServer::Reply::json(
                                   200, R"({"errors":[{"message":"Forbidden","extensions":{"code":"FORBIDDEN"}}]})")
                             : answer(request);
            reply.heldUntil = [&] { return release; };
            return reply;
        };
        openWindow();
        ASSERT_TRUE(window->waitForPage("homePage"));
        save(QStringLiteral("loading"));
        release = true;
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("tryAgainButton"); }));
        save(QStringLiteral("error"));
        graphql = answer;
        window->click(item("tryAgainButton"));
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("menuButton"); }));

        // No selection: the picker opens by itself; back on home the body offers one.
        ASSERT_TRUE(window->waitForPage("selectAssetPage"));
        save(QStringLiteral("picker"));
        window->click(item("backButton"));
        ASSERT_TRUE(window->waitForPage("homePage"));
        save(QStringLiteral("select_asset"));
        window.reset();

        // Capture not allowed.
        screen->allowed = false;
        openWindow();
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("requestAccessButton"); }));
        save(QStringLiteral("permission_denied"));
        window.reset();
        screen->allowed = true;

        // A running capture: uploading, uploaded, failed.
        bool uploadReleased = false;
        uploadAnswer = [&] {
            auto reply = FakeHttpServer::Reply::json(200, R"({"http_code":200,"assembly_id":"as-1"})");
            reply.heldUntil = [&] { return uploadReleased; };
            return reply;
        };
        select();
        openWindow();
        ASSERT_TRUE(window->waitForPage("homePage"));
        ASSERT_TRUE(waitForStatus(QStringLiteral("Uploading...")));
        // Let the preview decode.
        test::processEventsUntil([] { return false; }, 300);
        save(QStringLiteral("uploading"));
        uploadReleased = true;
        ASSERT_TRUE(waitForStatus(QStringLiteral("Uploaded Successfully")));
        test::processEventsUntil([] { return false; }, 300);
        save(QStringLiteral("uploaded"));
        uploadAnswer = [] { return FakeHttpServer::Reply::text(500, "down"); };
        window->click(item("takeScreenshotButton"));
        ASSERT_TRUE(waitForStatus(QStringLiteral("Upload failed")));
        test::processEventsUntil([] { return false; }, 300);
        save(QStringLiteral("upload_failed"));
        screen->screen = QImage();
        window->click(item("takeScreenshotButton"));
        ASSERT_TRUE(test::processEventsUntil([&] {
            advance(100);
            return text("statusText").startsWith(QStringLiteral("Capture failed at "));
        }));
        save(QStringLiteral("capture_failed"));
        // A blank screen is held back: the status says why and what the sign keeps.
        screen->screen = QImage(1920, 1080, QImage::Format_RGB32);
        screen->screen.fill(Qt::black);
        window->click(item("takeScreenshotButton"));
        ASSERT_TRUE(test::processEventsUntil([&] {
            advance(100);
            return text("statusText").startsWith(QStringLiteral("Blank screen: the sign keeps the capture of "));
        }));
        save(QStringLiteral("held_blank"));
        screen->screen = test::desktopPicture();

        openDrawer();
        save(QStringLiteral("drawer"));
        // The settings cannot be saved: said under the capture.
        test::UnwritableFolder unwritable(temporary.folder);
        window->click(item("uploadRetryBox"));
        ASSERT_TRUE(test::processEventsUntil([&] { return shown("settingsUnsavedText"); }));
        window->key(Qt::Key_Escape);
        ASSERT_TRUE(
            test::processEventsUntil([&] { return !window->find<QObject>("drawer")->property("visible").toBool(); }));
        save(QStringLiteral("settings_unsaved"));
        unwritable.restore();
        window->click(item("menuButton"));
        ASSERT_TRUE(test::processEventsUntil([&] { return drawerOpen(); }));
        window->click(item("uploadRetryBox"));
        ASSERT_TRUE(test::processEventsUntil([&] { return !shown("settingsUnsavedText"); }));

        // Only changes uploaded, and the screen as the sign has it.
        uploadAnswer = [] { return FakeHttpServer::Reply::json(200, R"({"http_code":200,"assembly_id":"as-1"})"); };
        window->click(item("uploadOnlyChangedBox"));
        ASSERT_TRUE(
            test::processEventsUntil([&] { return item("uploadOnlyChangedBox")->property("checked").toBool(); }));
        window->key(Qt::Key_Escape);
        ASSERT_TRUE(
            test::processEventsUntil([&] { return !window->find<QObject>("drawer")->property("visible").toBool(); }));
        window->click(item("takeScreenshotButton"));
        ASSERT_TRUE(waitForStatus(QStringLiteral("Uploaded Successfully")));
        ASSERT_TRUE(test::processEventsUntil([&] {
            advance(1000);
            return text("statusText").startsWith(QStringLiteral("Unchanged since "));
        }));
        EXPECT_EQ(item("statusText")->property("color").value<QColor>(), QColor(0x4C, 0xAF, 0x50))
            << "the sign is up to date";
        save(QStringLiteral("held_unchanged"));
        settings->uploadOnlyChanged.set(false);
        window.reset();
    }
}

} // namespace
} // namespace brevalo
