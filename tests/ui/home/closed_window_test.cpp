#include "app/app_view_state.h"
#include "e2e/x11_window_probe.h"
#include "platform/common/qt_window_service.h"
#include "support/await.h"
#include "ui/home/home_bloc.h"
#include "ui/home/home_fakes.h"

#include <QQuickView>
#include <QTest>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

// The program draws with the software scene graph, as a tray program that holds no GPU context; set before
// the view exists. (With OpenGL, Mesa's GLX keeps an allocation that LeakSanitizer reports at exit.)
struct SoftwareSceneGraph {
    SoftwareSceneGraph() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

// A person closes the window to the tray: the capture goes on and leaves the window alone, on a real X
// display with the program's own window service.
class ClosedWindowTest : public testing::Test, public test::HomeFixture {
protected:
    ClosedWindowTest()
    {
        view.setTitle(QStringLiteral("Brevalo closed-window test"));
        view.resize(400, 300);
        windowService = std::make_shared<QtWindowService>(view);
        test::await(windowService->setPreventClose(true));
        interval = std::make_shared<IntervalCaptureScreenUseCase>(capturer, assets, windowService, clock);
        startedSession();
        shell = std::make_unique<AppViewState>(tray, windowService,
                                               QStringLiteral(":/assets/graphics/tray_icon_original.png"));
        shell->initState();
    }

    void TearDown() override
    {
        model.reset();
        session->dispose();
        shell->dispose();
        clock.advanceBy(10 * 60 * 1000);
    }

    // Runs virtual time on in small steps and notes whether the window was ever on screen meanwhile.
    bool everShownDuring(qint64 ms)
    {
        bool shown = false;
        const qint64 end = clock.now() + ms;
        while (clock.now() < end) {
            test::processEventsUntil([] { return false; }, 5);
            clock.advanceBy(50);
            shown = shown || view.isVisible() || (window && probe.isViewable(*window));
        }
        return shown;
    }

    SoftwareSceneGraph sceneGraph;
    QQuickView view;
    std::shared_ptr<QtWindowService> windowService;
    std::shared_ptr<test::RecordingTrayService> tray = std::make_shared<test::RecordingTrayService>();
    std::unique_ptr<AppViewState> shell;
    std::unique_ptr<HomeBloc> model;
    test::X11WindowProbe probe;
    std::optional<std::uint32_t> window;
};

TEST_F(ClosedWindowTest, ACaptureCycleNeitherShowsNorRaisesAClosedWindow)
{
    ASSERT_TRUE(probe.connected()) << "needs an X display";
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    window = probe.findWindow(view.title());
    ASSERT_TRUE(window);

    model = homeBloc();
    EXPECT_TRUE(everShownDuring(200)) << "the user loads, nothing is selected";

    // The title bar's close button.
    probe.requestClose(*window);
    ASSERT_TRUE(test::processEventsUntil([&] { return !view.isVisible() && !probe.isViewable(*window); }));

    store(asset("a1", 1));
    EXPECT_FALSE(everShownDuring(5000)) << "a whole cycle: hide, capture, show, upload";
    EXPECT_EQ(log.only(QStringLiteral("capture")).size(), 1);
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 1);

    // Opened again from the tray, which shows it without giving it the focus: the next capture hides it
    // and brings it back.
    shell->onTrayMenuItemClick(QString::fromLatin1(AppViewState::showWindowKey));
    ASSERT_TRUE(test::processEventsUntil([&] { return view.isVisible() && probe.isViewable(*window); }));
    bool hiddenForTheCapture = false;
    const qint64 end = clock.now() + 61000;
    while (clock.now() < end) {
        test::processEventsUntil([] { return false; }, 5);
        clock.advanceBy(50);
        hiddenForTheCapture = hiddenForTheCapture || !view.isVisible();
    }
    EXPECT_TRUE(hiddenForTheCapture);
    EXPECT_EQ(log.only(QStringLiteral("capture")).size(), 2);
    EXPECT_TRUE(test::processEventsUntil([&] { return view.isVisible(); }));
}

} // namespace
} // namespace brevalo
