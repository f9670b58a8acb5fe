#include "platform/common/qt_window_service.h"
#include "platform/window_listener.h"
#include "support/await.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QList>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace brevalo {
namespace {

struct CloseCounter : WindowListener {
    int closes = 0;
    void onWindowClose() override { ++closes; }
    void onWindowFocus() override {}
};

// A program started hidden makes no window (and so no view tree) until the window is first shown; what was
// set of it meanwhile is there when it is made, and it then behaves as the window it always was.
TEST(QtWindowServiceTest, TheWindowIsMadeAtItsFirstShowingWithWhatWasSetOfIt)
{
    std::unique_ptr<QWindow> window;
    int made = 0;
    // The sizes asked of the window (a window manager may then change it: wine's fits it to its screen).
    QList<QSize> sizes;
    QtWindowService service([&]() -> QWindow* {
        ++made;
        window = std::make_unique<QWindow>();
        const auto record = [&] { sizes << window->size(); };
        QObject::connect(window.get(), &QWindow::widthChanged, record);
        QObject::connect(window.get(), &QWindow::heightChanged, record);
        return window.get();
    });
    CloseCounter listener;
    service.addListener(&listener);

    test::await(service.ensureInitialized());
    test::await(service.setPreventClose(true));
    test::await(service.setTitle(QStringLiteral("Brevalo Screen Capture")));
    test::await(service.setSize(QSize(800, 600)));
    test::await(service.center());
    test::await(service.setSkipTaskbar(false));
    test::await(service.hide());
    test::await(service.focus());
    EXPECT_EQ(made, 0) << "nothing asked for the window to be seen";
    EXPECT_FALSE(service.isVisible());
    EXPECT_EQ(service.area(), std::nullopt);

    test::await(service.show());
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(service.isVisible());
    EXPECT_EQ(window->title(), QStringLiteral("Brevalo Screen Capture"));
    EXPECT_TRUE(sizes.contains(QSize(800, 600)));
    EXPECT_FALSE(window->flags().testFlag(Qt::Tool));

    // The close button hides nothing by itself: the listener is told.
    QCloseEvent close;
    QCoreApplication::sendEvent(window.get(), &close);
    EXPECT_EQ(listener.closes, 1);
    EXPECT_FALSE(close.isAccepted());

    test::await(service.hide());
    test::await(service.show());
    EXPECT_EQ(made, 1) << "made once";
    service.removeListener(&listener);
}

} // namespace
} // namespace brevalo
