#include "capture/screen_capturer_repository_impl.h"
#include "platform/linux/xcb_shm_screen_capture_service.h"
#include "support/await.h"
#include "support/capture_pictures.h"
#include "support/private_xvfb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <string>

namespace brevalo {
namespace {

// A private Xvfb of the given size that shows the pattern picture.
struct PatternScreen {
    explicit PatternScreen(QSize size) : xvfb(size), picture(test::patternPicture(size)) {}
    bool shown() { return xvfb.started() && xvfb.show(picture); }

    test::PrivateXvfb xvfb;
    QImage picture;
};

TEST(XcbShmCaptureTest, TheGrabIsTheScreenAndTheKeptFileFollowsTheFormula)
{
    PatternScreen screen(QSize(3840, 2160));
    ASSERT_TRUE(screen.shown());
    const QImage& picture = screen.picture;
    XcbShmScreenCaptureService service(screen.xvfb.display());
    ASSERT_TRUE(service.sharedMemoryAvailable());

    struct Case {
        QRect area;
        int width;
        QSize kept;
    };
    const Case cases[] = {
        {QRect(0, 0, 3840, 2160), 1920, {1920, 1080}},
        {QRect(0, 0, 2880, 1800), 1920, {1920, 1200}},
        {QRect(0, 0, 1920, 1080), 1920, {1920, 1080}},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.width());
        const QImage grabbed = service.grab(c.area);
        ASSERT_EQ(grabbed.size(), c.area.size());
        EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB32), picture.copy(c.area));

        const QString path = folder.filePath(QString::number(c.area.width()) + QStringLiteral(".png"));
        ScreenCapturerRepositoryImpl::keepCapture(grabbed, path, c.width);
        const QImage kept(path);
        ASSERT_EQ(kept.size(), c.kept);
        EXPECT_EQ(test::pixelsOffTheFormula(kept, picture, c.area), 0);
    }
}

// The pipeline prepares the capture while the window goes away: the grab lands in the segment made ready
// then, and a preparation that is replaced or never used is released (LeakSanitizer watches this run).
TEST(XcbShmCaptureTest, APreparedCaptureIsTheScreenToo)
{
    const QSize screenSize(1920, 1080);
    PatternScreen screen(screenSize);
    ASSERT_TRUE(screen.shown());
    XcbShmScreenCaptureService service(screen.xvfb.display());
    ASSERT_TRUE(service.sharedMemoryAvailable());

    for (const int preparations : {1, 2, 0}) {
        SCOPED_TRACE(preparations);
        for (int i = 0; i < preparations; ++i)
            service.prepareCapture();
        const QImage captured = test::await(service.captureMainDisplay());
        ASSERT_FALSE(captured.isNull());
        const QRect area(QPoint(0, 0), captured.size().boundedTo(screenSize));
        EXPECT_EQ(captured.copy(area).convertToFormat(QImage::Format_RGB32), screen.picture.copy(area));
    }
    service.prepareCapture();
}

// The shared-memory segments this process has mapped.
int mappedSegments()
{
    // Read as a stream: the file's size is 0.
    std::ifstream maps("/proc/self/maps");
    int segments = 0;
    for (std::string line; std::getline(maps, line);)
        segments += line.find("SYSV") != std::string::npos;
    return segments;
}

// Nothing of a capture stays mapped once its picture is gone: a frame of the whole display is megabytes
// (14 MiB at 2560x1440) that a program between captures does not need.
TEST(XcbShmCaptureTest, NoSegmentStaysMappedBetweenCaptures)
{
    // As above: the grab's area comes from Qt's screens, and under the offscreen test platform a smaller
    // display takes Qt's grab instead of shared memory.
    PatternScreen screen(QSize(1920, 1080));
    ASSERT_TRUE(screen.shown());
    XcbShmScreenCaptureService service(screen.xvfb.display());
    ASSERT_TRUE(service.sharedMemoryAvailable());
    const int before = mappedSegments();
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        if (prepared)
            service.prepareCapture();
        {
            const QImage captured = test::await(service.captureMainDisplay());
            ASSERT_FALSE(captured.isNull());
            EXPECT_GT(mappedSegments(), before) << "the picture is the mapping itself";
        }
        EXPECT_EQ(mappedSegments(), before);
    }
}

// Drawing on the screen is told once per watch, on the event loop: drawing while nobody was told is told at
// the next watch at once, and nothing is told after a stop or where nothing was drawn.
TEST(XcbShmCaptureTest, DrawingOnTheScreenIsToldOncePerWatch)
{
    PatternScreen screen(QSize(320, 240));
    ASSERT_TRUE(screen.shown());
    XcbShmScreenCaptureService service(screen.xvfb.display());
    const QImage mark = test::patternPicture(QSize(8, 8));
    const auto draw = [&](int x) { ASSERT_TRUE(test::PrivateXvfb::show(screen.xvfb.display(), mark, {x, 10})); };
    const auto quietFor = [](int ms) { test::processEventsUntil([] { return false; }, ms); };
    int told = 0;
    const auto tell = [&told] { ++told; };

    ASSERT_TRUE(service.watchDrawing(tell));
    quietFor(300);
    EXPECT_EQ(told, 0) << "nothing drawn";
    draw(10);
    ASSERT_TRUE(test::processEventsUntil([&] { return told == 1; }));
    draw(30);
    draw(50);
    quietFor(300);
    EXPECT_EQ(told, 1) << "once until watched again";

    ASSERT_TRUE(service.watchDrawing(tell));
    EXPECT_EQ(told, 1) << "never within the call";
    ASSERT_TRUE(test::processEventsUntil([&] { return told == 2; })) << "drawn meanwhile: told at once";
    ASSERT_TRUE(service.watchDrawing(tell));
    quietFor(300);
    EXPECT_EQ(told, 2);

    service.stopWatchingDrawing();
    draw(70);
    quietFor(300);
    EXPECT_EQ(told, 2) << "stopped";
    ASSERT_TRUE(service.watchDrawing(tell));
    quietFor(300);
    EXPECT_EQ(told, 2) << "what was drawn before the watch is not told";
    draw(90);
    EXPECT_TRUE(test::processEventsUntil([&] { return told == 3; }));
}

// The X server going away while a held screen is watched (a kiosk's server restarted): nothing is told, nothing
// breaks, and the next watch says it cannot, so that the held screen is polled instead.
TEST(XcbShmCaptureTest, AServerThatGoesAwayEndsTheWatch)
{
    std::optional<PatternScreen> screen(std::in_place, QSize(320, 240));
    ASSERT_TRUE(screen->shown());
    XcbShmScreenCaptureService service(screen->xvfb.display());
    int told = 0;
    ASSERT_TRUE(service.watchDrawing([&told] { ++told; }));
    screen.reset();
    test::processEventsUntil([] { return false; }, 500);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(service.watchDrawing([&told] { ++told; }));
    service.stopWatchingDrawing();
}

} // namespace
} // namespace brevalo
