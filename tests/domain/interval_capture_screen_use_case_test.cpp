#include "domain/interval_capture_screen_use_case.h"
#include "support/fake_desktop_services.h"
#include "support/repository_fakes.h"
#include "support/stream_recorder.h"
#include "support/temporary_settings.h"

#include <gtest/gtest.h>

namespace brevalo {
namespace {

template <class... Items> QStringList texts(const Items&... items)
{
    return QStringList{QString::fromLatin1(items)...};
}

class TimedWindowService : public test::RecordingWindowService {
public:
    explicit TimedWindowService(test::CallLog& log) : log_(log) {}
    QCoro::Task<> show() override
    {
        log_.add(QStringLiteral("show"));
        visible = true;
        co_return;
    }
    QCoro::Task<> hide() override
    {
        log_.add(QStringLiteral("hide"));
        visible = false;
        co_return;
    }

private:
    test::CallLog& log_;
};

Asset asset(std::optional<qint64> minutes, std::optional<QString> resolution = std::nullopt)
{
    return Asset::create([&](Asset::Builder& b) {
        b.id = QStringLiteral("a1");
        b.snapshotDuration = minutes;
        b.snapshotResolution = resolution;
    });
}

QString describe(const Screenshot& shot)
{
    return shot.path() + u'@' + QString::number(shot.createMillisecondsSinceEpoch()) + u'#' +
           QString::number(shot.uploadStatus().value_or(0));
}

class IntervalCaptureScreenUseCaseTest : public testing::Test {
protected:
    IntervalCaptureScreenUseCaseTest() { window->visible = true; }

    // A cycle suspended on the virtual clock when a test ends would never be resumed, and its
    // coroutine frames never freed: with every listening cancelled by now, let the cycles run out.
    void TearDown() override { clock.advanceBy(60 * 60 * 1000); }

    rx::VirtualScheduler clock;
    test::CallLog log{clock, {}};
    std::shared_ptr<test::FakeCapturer> capturer = std::make_shared<test::FakeCapturer>(log);
    test::TemporarySettings stored;
    std::shared_ptr<test::MemoryAssets> uploads = std::make_shared<test::MemoryAssets>(log, stored.settings);
    std::shared_ptr<TimedWindowService> window = std::make_shared<TimedWindowService>(log);
    std::shared_ptr<IntervalCaptureScreenUseCase> useCase =
        std::make_shared<IntervalCaptureScreenUseCase>(capturer, uploads, window, clock);

    std::unique_ptr<test::StreamRecorder<Screenshot>> listen(const Asset& a)
    {
        return std::make_unique<test::StreamRecorder<Screenshot>>(useCase->cycle(a), clock, describe);
    }
};

TEST_F(IntervalCaptureScreenUseCaseTest, ASuccessfulCycleHidesCapturesShowsAndReportsTheUpload)
{
    auto shots = listen(asset(5, QStringLiteral("4K")));
    clock.advanceBy(2000);
    EXPECT_EQ(log.entries, texts("0:hide", "500:capture a1 3840", "600:show", "600:upload a1 /shots/1.png"));
    EXPECT_EQ(shots->events, texts("600:/shots/1.png@600#1", "1600:/shots/1.png@600#2", "1600:done"));
}

// A screen service that needs a while to get ready (a screen-cast stream) gets it where no window is
// hidden, and nothing more where the hiding takes longer anyway.
TEST_F(IntervalCaptureScreenUseCaseTest, ACaptureWaitsForTheScreenServiceToGetReadyWhereNoWindowIsHidden)
{
    capturer->preparation = 250;
    window->visible = false;
    auto closed = listen(asset(1));
    clock.advanceBy(2000);
    EXPECT_EQ(log.entries, texts("250:capture a1 1920", "350:upload a1 /shots/1.png"));
    EXPECT_EQ(capturer->prepared, 1);

    log.entries.clear();
    window->visible = true;
    auto opened = listen(asset(1));
    clock.advanceBy(2000);
    EXPECT_EQ(log.entries.mid(0, 3), texts("2000:hide", "2500:capture a1 1920", "2600:show"));
    EXPECT_EQ(capturer->prepared, 2);
}

TEST_F(IntervalCaptureScreenUseCaseTest, FailuresOfUploadAndCapture)
{
    uploads->uploadFails = true;
    auto failedUpload = listen(asset(1));
    clock.advanceBy(2000);
    EXPECT_EQ(failedUpload->events, texts("600:/shots/1.png@600#1", "1600:/shots/1.png@600#3", "1600:done"));

    // A failed capture shows the window again, reports the error, uploads nothing.
    capturer->fails = true;
    log.entries.clear();
    auto failedCapture = listen(asset(1));
    clock.advanceBy(2000);
    EXPECT_EQ(log.entries, texts("2000:hide", "2500:capture a1 1920", "2600:show"));
    EXPECT_EQ(failedCapture->events, texts("2600:error(Instance of 'CaptureScreenFailedException')", "2600:done"));
    EXPECT_TRUE(window->visible);
}

TEST_F(IntervalCaptureScreenUseCaseTest, OnlyAWindowOnScreenIsHiddenAndShownAgain)
{
    // Closed to the tray: no hide, no wait, and the window stays closed.
    window->visible = false;
    auto closed = listen(asset(1));
    clock.advanceBy(2000);
    EXPECT_EQ(log.entries, texts("0:capture a1 1920", "100:upload a1 /shots/1.png"));
    EXPECT_FALSE(window->visible);

    // Opened again (from the tray, without the focus): the next cycle hides it and brings it back.
    log.entries.clear();
    window->visible = true;
    auto opened = listen(asset(1));
    clock.advanceBy(2000);
    EXPECT_EQ(log.entries.mid(0, 3), texts("2000:hide", "2500:capture a1 1920", "2600:show"));
    EXPECT_TRUE(window->visible);
}

TEST_F(IntervalCaptureScreenUseCaseTest, CancellingStopsAtTheNextReport)
{
    // Cancelled during the capture: the window still comes back, nothing is uploaded or reported.
    auto early = listen(asset(1));
    clock.advanceBy(550);
    early->cancel();
    clock.advanceBy(5 * 60 * 1000);
    EXPECT_EQ(log.entries, texts("0:hide", "500:capture a1 1920", "600:show"));
    EXPECT_TRUE(early->events.isEmpty());

    // Cancelled during the upload: the upload finishes, nothing more is reported.
    log.entries.clear();
    auto late = listen(asset(1));
    clock.advanceBy(1000);
    late->cancel();
    clock.advanceBy(5 * 60 * 1000);
    EXPECT_EQ(uploads->uploadsDone, 1);
    EXPECT_EQ(late->events.size(), 1) << "only 'uploading'";
}

TEST_F(IntervalCaptureScreenUseCaseTest, CyclesNeverOverlap)
{
    // A cycle asked for while another uploads waits for it; one cancelled while it waits never runs.
    auto first = listen(asset(1));
    clock.advanceBy(1000);
    auto second = listen(asset(1));
    auto dropped = listen(asset(1));
    dropped->cancel();
    clock.advanceBy(5000);
    EXPECT_EQ(log.entries.filter(QStringLiteral("hide")), texts("0:hide", "1600:hide"));
    EXPECT_EQ(log.entries.filter(QStringLiteral("capture")).size(), 2);
    EXPECT_EQ(second->events.last(), QStringLiteral("3200:done"));
}

TEST_F(IntervalCaptureScreenUseCaseTest, WidthsAndPeriods)
{
    const std::pair<std::optional<QString>, int> cases[] = {
        {QStringLiteral("720p"), 1280}, {QStringLiteral("2K"), 2560}, {QStringLiteral("4K"), 3840},
        {QStringLiteral("4k"), 1920},   {QStringLiteral("8K"), 1920}, {std::nullopt, 1920},
    };
    for (const auto& [resolution, width] : cases)
        EXPECT_EQ(IntervalCaptureScreenUseCase::snapshotWidth(asset(1, resolution)), width)
            << resolution.value_or(QStringLiteral("absent")).toStdString();
    EXPECT_EQ(IntervalCaptureScreenUseCase::periodMs(asset(0)), 0);
    EXPECT_EQ(IntervalCaptureScreenUseCase::periodMs(asset(60)), 3600000);
    EXPECT_THROW(IntervalCaptureScreenUseCase::periodMs(asset(std::nullopt)), std::invalid_argument);
    // A negative period or one whose milliseconds overflow is a bad asset, not a timer firing at once.
    for (const qint64 minutes :
         {qint64(-1), std::numeric_limits<qint64>::min(), qint64(153722867280913), std::numeric_limits<qint64>::max()})
        EXPECT_THROW(IntervalCaptureScreenUseCase::periodMs(asset(minutes)), std::invalid_argument) << minutes;
}

} // namespace
} // namespace brevalo
