#include "capture/nearest_neighbour_scaler.h"
#include "capture/screen_capturer_repository_impl.h"
#include "data/exceptions/exceptions.h"
#include "platform/screen_capture_service.h"
#include "platform/screen_lock_monitor.h"
#include "support/await.h"
#include "support/capture_pictures.h"
#include "support/fake_screen.h"
#include "support/private_file_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace brevalo {
namespace {

using test::await;

class SetLockMonitor : public ScreenLockMonitor {
public:
    State state() override { return current; }
    void setChangeHandler(std::function<void()>) override {}

    State current = State::Shown;
};

using test::FakeScreen;

class ScreenCapturerRepositoryTest : public testing::Test {
protected:
    std::shared_ptr<ScreenCapturerRepositoryImpl> repository()
    {
        return std::make_shared<ScreenCapturerRepositoryImpl>(
            screen,
            [this] {
                ++documentLookups;
                return documents.path();
            },
            [this] { return ++now; }, lock);
    }
    QString folder() const { return ScreenCapturerRepositoryImpl::captureFolder(documents.path()); }

    QTemporaryDir documents;
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::shared_ptr<SetLockMonitor> lock = std::make_shared<SetLockMonitor>();
    int documentLookups = 0;
    qint64 now = 1797411845000;
};

TEST_F(ScreenCapturerRepositoryTest, KeptFilesFollowTheFormulaAndAreNeverEnlarged)
{
    struct Case {
        QSize screen;
        int width;
        QSize kept;
    };
    const Case cases[] = {
        {{3840, 2160}, 1920, {1920, 1080}}, {{2880, 1800}, 1920, {1920, 1200}},
        {{1366, 768}, 1280, {1280, 719}}, // 1280 · 768/1366 = 719.6, truncated
        {{1920, 1080}, 1920, {1920, 1080}}, {{1920, 1080}, 3840, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        screen->screen = test::patternPicture(c.screen);
        const Screenshot shot = await(repository()->captureScreen(QStringLiteral("asset-1"), c.width));
        // One separator throughout: the system's.
        EXPECT_EQ(shot.path(), folder() + QDir::separator() + QStringLiteral("asset-1_Screenshot-") +
                                   QString::number(shot.createMillisecondsSinceEpoch()) + QStringLiteral(".png"));
        EXPECT_FALSE(shot.path().contains(u'/') && shot.path().contains(u'\\')) << "mixed separators";
        EXPECT_EQ(shot.uploadStatus(), std::nullopt);
        const QImage kept(shot.path());
        ASSERT_EQ(kept.size(), c.kept);
        EXPECT_EQ(test::pixelsOffTheFormula(kept, screen->screen), 0);
    }
}

TEST_F(ScreenCapturerRepositoryTest, TheScalerDiffersFromQtsCentreSampling)
{
    // The reason the scaler exists: Qt's fast scaling picks other source pixels at 3:2.
    const QImage source = test::patternPicture(QSize(2880, 1800));
    const QImage ours = NearestNeighbourScaler::scale(source, 1920);
    const QImage qts =
        source.scaled(1920, 1200, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB888);
    EXPECT_NE(ours, qts);
    EXPECT_EQ(ours.pixel(1, 1), source.pixel(1, 1));
    EXPECT_TRUE(NearestNeighbourScaler::scale(QImage(), 100).isNull());
}

TEST_F(ScreenCapturerRepositoryTest, TheFolderKeepsTheFiveNewestFiles)
{
    screen->screen = test::patternPicture(QSize(64, 32));
    QStringList paths;
    for (int i = 0; i < 7; ++i) {
        const QString asset = i % 2 ? QStringLiteral("odd") : QStringLiteral("even");
        paths << await(repository()->captureScreen(asset, 1920)).path();
        // Change times must differ for the order to be the capture order.
        QThread::msleep(15);
    }
    QDir().mkpath(folder() + QStringLiteral("/sub"));
    // Files of the user's own in the folder are never the program's to delete.
    const QStringList others{QStringLiteral("notes.txt"), QStringLiteral("holiday.png"),
                             QStringLiteral("x_Screenshot-1.png.bak")};
    for (const QString& name : others) {
        QFile file(folder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QThread::msleep(15);
    await(repository()->captureScreen(QStringLiteral("even"), 1920));
    const auto files = [&] { return QDir(folder()).entryList(QDir::Files); };
    ASSERT_TRUE(test::processEventsUntil([&] { return files().size() == 5 + others.size(); }))
        << files().join(u' ').toStdString();
    QStringList expected = others;
    for (const QString& path : paths.mid(3))
        expected << QFileInfo(path).fileName();
    expected << QFileInfo(QDir(folder()).entryInfoList({QStringLiteral("even_*")}, QDir::Files, QDir::Time).first())
                    .fileName();
    expected.sort();
    QStringList remaining = files();
    remaining.sort();
    EXPECT_EQ(remaining, expected);
}

// An identifier from the service is a file name only when it is a plain one; every capture, and the
// folder, are the owner's alone.
TEST_F(ScreenCapturerRepositoryTest, FileNamesAreSafeAndFilesOwnerOnly)
{
    screen->screen = test::patternPicture(QSize(64, 32));
    for (const QString& id : {QStringLiteral("../../escape"), QStringLiteral("a/b"), QStringLiteral(".."),
                              QStringLiteral(""), QStringLiteral("name with spaces"), QStringLiteral("64b0-_Ok")}) {
        SCOPED_TRACE(id.toStdString());
        const Screenshot shot = await(repository()->captureScreen(id, 1920));
        const QFileInfo file(shot.path());
        EXPECT_EQ(file.absolutePath(), QFileInfo(folder()).absoluteFilePath());
        EXPECT_TRUE(file.exists());
        EXPECT_EQ(file.fileName().startsWith(id + u'_'), id == QStringLiteral("64b0-_Ok"));
        test::expectPrivate(shot.path());
    }
    test::expectPrivate(folder());
}

TEST_F(ScreenCapturerRepositoryTest, FailuresLeaveNoFile)
{
    screen->allowed = false;
    EXPECT_THROW(await(repository()->captureScreen(QStringLiteral("a"), 1920)), CaptureScreenPermissionException);
    EXPECT_EQ(documentLookups, 0) << "refused before the documents folder is looked up";
    EXPECT_EQ(screen->captures, 0);

    // A folder that cannot be made: the file error as it is.
    screen->allowed = true;
    screen->screen = test::patternPicture(QSize(8, 8));
    QFile blocker(documents.filePath(QStringLiteral("brevalo_screen_capture")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(await(repository()->captureScreen(QStringLiteral("a"), 1920)), std::runtime_error);
    blocker.remove();

    screen->screen = QImage();
    EXPECT_THROW(await(repository()->captureScreen(QStringLiteral("a"), 1920)), CaptureScreenFailedException);
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

HoldReason heldFor(const std::function<void()>& capture)
{
    try {
        capture();
    } catch (const CaptureHeldException& held) {
        return held.reason();
    }
    ADD_FAILURE() << "the capture was not held back";
    return HoldReason::NoPermission;
}

// A locked or switched-off screen is not even grabbed; a blank frame is grabbed and judged, and kept only
// when blank frames are wanted. A held capture leaves no file to be taken for the latest.
TEST_F(ScreenCapturerRepositoryTest, HeldCapturesKeepNoFile)
{
    const auto capturer = repository();
    screen->screen = test::patternPicture(QSize(1920, 1080));
    const auto capture = [&] { await(capturer->captureScreen(QStringLiteral("a"), 1920)); };

    lock->current = ScreenLockMonitor::State::Locked;
    EXPECT_EQ(heldFor(capture), HoldReason::Locked);
    lock->current = ScreenLockMonitor::State::DisplayOff;
    EXPECT_EQ(heldFor(capture), HoldReason::DisplayOff);
    EXPECT_EQ(screen->captures, 0);

    lock->current = ScreenLockMonitor::State::Shown;
    screen->screen = QImage(3840, 2160, QImage::Format_RGB32);
    screen->screen.fill(Qt::black);
    EXPECT_EQ(heldFor(capture), HoldReason::Blank);
    EXPECT_EQ(screen->captures, 1);
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());

    capturer->setUploadBlankFrames(true);
    const Screenshot kept = await(capturer->captureScreen(QStringLiteral("a"), 1920));
    EXPECT_EQ(QImage(kept.path()).size(), QSize(1920, 1080));
}

// A look around the program's window: the window's pixels (on the display that is captured, and a margin
// around them for its shadow) are left out, nothing is kept, and what the sign would get decides.
TEST_F(ScreenCapturerRepositoryTest, ALookAtTheScreenLeavesTheWindowOut)
{
    const auto capturer = repository();
    const QRect frame(1000, 300, 800, 600);
    const auto desktop = [&](QRect content = {}) {
        QImage picture(2560, 1440, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.fillRect(frame, QColor(0xFA, 0xFA, 0xFA));
        // A compositor's shadow around it.
        painter.setPen(QColor(0x30, 0x30, 0x30));
        painter.drawRect(frame.adjusted(-6, -6, 6, 6));
        if (!content.isEmpty())
            painter.fillRect(content, QColor(0x3D, 0x7E, 0xA6));
        return picture;
    };
    const WindowArea window{QStringLiteral("Virtual-1"), frame};
    const auto looksBlank = [&](const std::optional<WindowArea>& area) {
        return await(capturer->looksBlank(1280, area));
    };
    screen->screen = desktop();
    EXPECT_TRUE(looksBlank(window));
    EXPECT_FALSE(looksBlank(std::nullopt)) << "the window is content";
    EXPECT_FALSE(looksBlank(WindowArea{QStringLiteral("HDMI-2"), frame})) << "a window on another display";
    screen->screen = desktop(QRect(100, 100, 300, 40));
    EXPECT_FALSE(looksBlank(window)) << "something beside the window";
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty()) << "a look keeps nothing";

    // In a region, the window counts where it meets the region.
    screen->screen = desktop(QRect(2400, 1300, 100, 100));
    capturer->setDisplayChoice(DisplayChoice{std::nullopt, QRect(0, 0, 1920, 1080), std::nullopt});
    EXPECT_TRUE(looksBlank(window));
    capturer->setUploadBlankFrames(true);
    EXPECT_FALSE(looksBlank(window)) << "blank screens go up anyway";
}

// A chosen display that is not connected is never replaced by another: the capture is held back without a
// look at the screen, unless the primary display is to stand in, and then it is captured whole (the region
// is the chosen display's).
TEST_F(ScreenCapturerRepositoryTest, AMissingDisplayIsNeverReplacedByAnother)
{
    const DisplayInfo office{{QStringLiteral("HDMI-1"), {}, {}, {}}, QRect(0, 0, 1920, 1080), true};
    const DisplayInfo wall{{QStringLiteral("DP-2"), {}, {}, {}}, QRect(1920, 0, 2560, 1440), false};
    screen->connected = {office, wall};
    screen->screen = test::patternPicture(QSize(1920, 1080));
    const auto capturer = repository();
    capturer->setDisplayChoice(DisplayChoice{wall.identity, QRect(100, 100, 1280, 720), std::nullopt});
    const auto capture = [&] { await(capturer->captureScreen(QStringLiteral("a"), 1920)); };
    EXPECT_EQ(capturer->heldBeforeCapture(), std::nullopt);

    screen->connected = {office};
    EXPECT_EQ(capturer->heldBeforeCapture(), HoldReason::DisplayMissing);
    EXPECT_EQ(heldFor(capture), HoldReason::DisplayMissing);
    EXPECT_EQ(screen->captures, 0);
    EXPECT_FALSE(await(capturer->looksBlank(1920, std::nullopt)));
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());

    capturer->setPrimaryStandsIn(true);
    EXPECT_EQ(capturer->heldBeforeCapture(), std::nullopt);
    const Screenshot standIn = await(capturer->captureScreen(QStringLiteral("a"), 1920));
    EXPECT_EQ(QImage(standIn.path()).size(), QSize(1920, 1080)) << "whole, without the chosen display's region";

    // Without a choice the primary display is no stand-in but the display itself.
    capturer->setPrimaryStandsIn(false);
    capturer->setDisplayChoice(DisplayChoice{});
    EXPECT_EQ(capturer->heldBeforeCapture(), std::nullopt);
}

// A KPI wall on a 1440p screen: tiles of figures in a table's font, and a clock in the top right corner.
const QRect clockArea(2200, 30, 300, 90);

QImage kpiWall(int revenue, const QString& clock)
{
    QImage wall(2560, 1440, QImage::Format_RGB32);
    wall.fill(QColor(0x1E, 0x27, 0x33));
    QPainter painter(&wall);
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(20);
    painter.setFont(font);
    for (int tile = 0; tile < 6; ++tile) {
        const QRect area(50 + tile % 3 * 830, 160 + tile / 3 * 630, 780, 580);
        painter.fillRect(area, QColor(0x2B, 0x36, 0x45));
        painter.setPen(QColor(0xE8, 0xEC, 0xF1));
        for (int line = 0; line < 12; ++line)
            painter.drawText(
                area.x() + 30, area.y() + 50 + line * 42,
                QStringLiteral("Region %1 revenue %2").arg(line).arg(tile == 4 && line == 7 ? revenue : 4100 + line));
    }
    font.setPixelSize(48);
    painter.setFont(font);
    painter.drawText(clockArea, Qt::AlignCenter, clock);
    return wall;
}

// With only changes uploaded, each capture is compared with the latest one uploaded: an hour of a static
// screen (the clock aside) is sent at the start and when the sign's picture reaches the maximum age, one
// digit that changes is sent at the next capture, and a clock outside the ignored areas is a change. A
// capture every five minutes, at half the screen's width.
TEST_F(ScreenCapturerRepositoryTest, OnlyChangedScreensAreKept)
{
    const qint64 minute = 60 * 1000;
    struct Case {
        const char* name;
        QList<QRect> ignored;
        int changeFigureAt; // minute, -1 for never
        QList<int> keptAt;  // minutes
    };
    const Case cases[] = {
        {"static", {clockArea}, -1, {0, 60}},
        {"one digit changes", {clockArea}, 25, {0, 25, 85}},
        {"the clock counts", {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto capturer = repository();
        capturer->setUploadOnlyChanged(true);
        capturer->setUnchangedRule(60 * minute, c.ignored);
        const qint64 start = now;
        QList<int> keptAt;
        int held = 0;
        for (int at = 0; at <= 90; at += 5) {
            now = start + at * minute;
            screen->screen = kpiWall(at >= c.changeFigureAt && c.changeFigureAt >= 0 ? 4167 : 4117,
                                     QStringLiteral("%1:%2").arg(14 + at / 60).arg(at % 60, 2, 10, QLatin1Char('0')));
            try {
                const Screenshot shot = await(capturer->captureScreen(QStringLiteral("a"), 1280));
                keptAt << at;
                capturer->captureUploaded(shot);
            } catch (const CaptureHeldException& error) {
                EXPECT_EQ(error.reason(), HoldReason::Unchanged);
                ++held;
            }
        }
        if (c.keptAt.isEmpty())
            EXPECT_EQ(keptAt.size(), 19) << "every capture";
        else
            EXPECT_EQ(keptAt, c.keptAt);
        EXPECT_EQ(held, 19 - keptAt.size());
    }
}

// What the comparison is made with: only a capture that went up to the sign, of the same asset, and never
// one the user asked to send again, nor one from before the switch was last turned.
TEST_F(ScreenCapturerRepositoryTest, TheSignsPictureIsWhatCapturesAreComparedWith)
{
    const auto capturer = repository();
    screen->screen = kpiWall(3164, QStringLiteral("14:00"));
    const auto capture = [&](const QString& asset) { return await(capturer->captureScreen(asset, 1920)); };
    const auto held = [&](const QString& asset) {
        try {
            capture(asset);
            return false;
        } catch (const CaptureHeldException& error) {
            return error.reason() == HoldReason::Unchanged;
        }
    };

    EXPECT_FALSE(held(QStringLiteral("a"))) << "off by default";
    capturer->setUploadOnlyChanged(true);
    EXPECT_FALSE(held(QStringLiteral("a"))) << "nothing uploaded since the switch was turned on";
    capture(QStringLiteral("a"));
    EXPECT_FALSE(held(QStringLiteral("a"))) << "a failed upload is no picture on the sign";
    capturer->captureUploaded(capture(QStringLiteral("a")));
    EXPECT_TRUE(held(QStringLiteral("a")));
    EXPECT_FALSE(held(QStringLiteral("b"))) << "another asset's sign has nothing of it";
    capturer->forgetUploaded();
    EXPECT_FALSE(held(QStringLiteral("a"))) << "sent again when asked";

    capturer->captureUploaded(capture(QStringLiteral("a")));
    EXPECT_TRUE(held(QStringLiteral("a")));
    capturer->setUploadOnlyChanged(false);
    capturer->setUploadOnlyChanged(true);
    EXPECT_FALSE(held(QStringLiteral("a"))) << "what went up while it was off was not looked at";
}

// A region of the display is what the sign shows: cut out in the display's pixels before the scaling, its
// changes alone count (an ignored area in the display's pixels too), and a region that the display does not
// hold fails the capture with a message instead of cutting a guess.
TEST_F(ScreenCapturerRepositoryTest, ARegionIsCutOutBeforeScaling)
{
    // Four quadrants of 1280x720 with a grid of their own, so that no quadrant is one colour.
    const auto display = [](QColor corner, QRect changed = {}) {
        QImage picture(2560, 1440, QImage::Format_RGB32);
        QPainter painter(&picture);
        const QColor colours[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0), corner};
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRect((i % 2) * 1280, (i / 2) * 720, 1280, 720), colours[i]);
        for (int x = 0; x < 2560; x += 160)
            painter.fillRect(QRect(x, 0, 4, 1440), Qt::white);
        if (!changed.isEmpty())
            painter.fillRect(changed, Qt::black);
        return picture;
    };
    const QColor amber(0xFF, 0xA0, 0x00);
    const auto capturer = repository();
    capturer->setDisplayChoice(DisplayChoice{std::nullopt, QRect(1280, 720, 1280, 720), std::nullopt});
    capturer->setUploadOnlyChanged(true);
    capturer->setUnchangedRule(60 * 60 * 1000, {QRect(2400, 1300, 160, 140)});
    screen->screen = display(amber);
    const Screenshot shot = await(capturer->captureScreen(QStringLiteral("a"), 640));
    const QImage kept(shot.path());
    ASSERT_EQ(kept.size(), QSize(640, 360)) << "the region alone, scaled";
    EXPECT_EQ(kept.pixelColor(10, 10), amber);
    EXPECT_EQ(kept.pixelColor(630, 350), amber);
    capturer->captureUploaded(shot);

    const auto held = [&](QRect change) {
        screen->screen = display(amber, change);
        try {
            capturer->captureUploaded(await(capturer->captureScreen(QStringLiteral("a"), 640)));
            return false;
        } catch (const CaptureHeldException& error) {
            return error.reason() == HoldReason::Unchanged;
        }
    };
    EXPECT_TRUE(held(QRect(100, 100, 400, 300))) << "a change outside the region";
    EXPECT_TRUE(held(QRect(2420, 1320, 100, 100))) << "a change in the ignored area";
    EXPECT_FALSE(held(QRect(2420, 1296, 8, 4))) << "a change just above the ignored area, in a tile that it cuts";
    EXPECT_FALSE(held(QRect(1500, 900, 200, 100))) << "a change in the region";

    // Set for a larger display: nothing is cut out and nothing kept, and the failure says why.
    const int files = QDir(folder()).entryList(QDir::Files).size();
    capturer->setDisplayChoice(DisplayChoice{std::nullopt, QRect(2000, 1000, 1280, 720), std::nullopt});
    try {
        await(capturer->captureScreen(QStringLiteral("a"), 640));
        ADD_FAILURE() << "a region outside the display was captured";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The region 2000,1000 1280x720 lies outside the display Virtual-1 (2560x1440)");
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), files);
}

} // namespace
} // namespace brevalo
