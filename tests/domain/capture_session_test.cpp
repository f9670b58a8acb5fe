#include "support/session_fixture.h"
#include "utils/date_time_helper.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using Status = CaptureReport::Status;

template <class... Items> QStringList list(const Items&... items)
{
    return QStringList{QString::fromLatin1(items)...};
}

constexpr qint64 minute = 60 * 1000;
constexpr qint64 hour = 60 * minute;

// The session on virtual time, with the window on screen (so that a cycle hides it for 500 ms): a stored
// selection is captured at 1500 ms (a second of debounce, the hiding), uploaded from 1600 to 2600 ms, and
// the schedule's grid starts at 1000 ms.
class CaptureSessionTest : public testing::Test, public test::SessionFixture {
protected:
    void TearDown() override
    {
        if (session)
            session->dispose();
        advance(10 * minute);
    }

    void start(const Asset& a)
    {
        store(a);
        window->visible = true;
        startedSession();
    }

    // The virtual times of the captures.
    QList<qint64> captureTimes() const
    {
        QList<qint64> times;
        for (const QString& entry : log.only(QStringLiteral("capture")))
            times << entry.section(u':', 0, 0).toLongLong();
        return times;
    }

    // The captures as the capturer logged them: "1500:capture a1 1280".
    QStringList captures() const { return log.only(QStringLiteral("capture")); }

    const CaptureSessionState& state() const { return session->state(); }
    // The next due time on the virtual clock.
    qint64 nextDue() const { return *state().nextCaptureAt - wallStart - slept; }
};

TEST_F(CaptureSessionTest, AFailedUploadIsRetriedWithAFreshCaptureBeforeTheNextTick)
{
    assets->failingUploads = 1;
    start(asset("a1", 60));
    advance(3000);
    ASSERT_TRUE(state().lastCycle);
    EXPECT_EQ(state().lastCycle->status, Status::UploadFailed);
    EXPECT_EQ(state().lastCycle->failure, QStringLiteral("refused")) << "why, for the status";
    EXPECT_TRUE(state().retryScheduled);
    EXPECT_EQ(nextDue(), 2600 + 15000);

    advance(20000);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 18100}));
    EXPECT_EQ(log.only(QStringLiteral("upload")), list("1600:upload a1 /shots/1.png", "18200:upload a1 /shots/2.png"))
        << "each capture is uploaded once";
    EXPECT_EQ(state().lastCycle->status, Status::Uploaded);
    // Back on the grid that started at 1000 ms.
    EXPECT_FALSE(state().retryScheduled);
    EXPECT_EQ(nextDue(), 1000 + hour);
}

TEST_F(CaptureSessionTest, RetriesDoubleAndStopBeforeTheRegularTick)
{
    assets->uploadFails = true;
    start(asset("a1", 60));
    advance(hour + 2000);
    // A cycle takes 1.6 s; the pauses after it are 15, 30, 60, ... s, as long as the retry comes before
    // the tick at 1000 + 3600000.
    QList<qint64> gaps;
    const QList<qint64> times = captureTimes();
    for (int i = 1; i < times.size(); ++i)
        gaps << times[i] - times[i - 1];
    ASSERT_GE(gaps.size(), 6);
    EXPECT_EQ(gaps.mid(0, 5), (QList<qint64>{16600, 31600, 61600, 121600, 241600}));
    EXPECT_EQ(times.last(), 1000 + hour + 500) << "the regular tick";
    EXPECT_LT(times[times.size() - 2] + 1600, 1000 + hour);
    EXPECT_EQ(assets->maxUploadsRunning, 1);
}

TEST_F(CaptureSessionTest, RetryCanBeTurnedOff)
{
    assets->uploadFails = true;
    start(asset("a1", 60));
    advance(100);
    session->setUploadRetry(false);
    advance(hour + 2000);
    EXPECT_FALSE(settings->uploadRetry.value());
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 1000 + hour + 500}));
}

TEST_F(CaptureSessionTest, AFailedCaptureIsReportedAndTriedAgain)
{
    start(asset("a1", 60));
    advance(3000);
    const auto uploaded = state().latestCapture;
    ASSERT_TRUE(uploaded);

    capturer->fails = true;
    session->captureNow();
    advance(3000);
    ASSERT_TRUE(state().lastCycle);
    EXPECT_EQ(state().lastCycle->status, Status::CaptureFailed);
    EXPECT_EQ(state().lastCycle->at, wallStart + 3600) << "at once, after the window's 500 ms to hide";
    EXPECT_THAT(state().lastCycle->failure.toStdString(), testing::HasSubstr("CaptureScreenFailedException"));
    EXPECT_EQ(state().latestCapture, uploaded) << "the preview keeps the last capture";
    EXPECT_TRUE(window->visible) << "shown again after the failed capture";

    capturer->fails = false;
    advance(16000);
    EXPECT_EQ(state().lastCycle->status, Status::Uploaded);
}

// A blank screen is neither uploaded nor a failure: the sign keeps the last capture, the screen is looked
// at again every five seconds where nothing tells of its changes (also back to back, never faster), and the
// first picture is uploaded at once.
TEST_F(CaptureSessionTest, ABlankScreenIsHeldBackAndLookedAtAgainUntilItShowsAPicture)
{
    // The window off screen (as after a log-in): looking at the screen hides nothing. Back to back, the
    // first capture at 1000 ms is uploaded until 2100 ms, when the second one starts.
    start(asset("a1", 0));
    window->visible = false;
    advance(2150);
    ASSERT_EQ(state().lastCycle->status, Status::Uploaded);
    const qint64 uploadedAt = state().lastCycle->at;
    capturer->heldFrame = HoldReason::Blank;
    advance(30000);
    ASSERT_TRUE(state().held);
    EXPECT_EQ(state().held->reason, HoldReason::Blank);
    EXPECT_EQ(state().held->signKeeps, uploadedAt);
    EXPECT_EQ(state().lastCycle->status, Status::Uploaded) << "the last cycle that reached the sign stays";
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 1);
    const QList<qint64> looks = captureTimes().mid(1);
    ASSERT_GE(looks.size(), 5);
    for (int i = 1; i < looks.size(); ++i)
        EXPECT_EQ(looks[i] - looks[i - 1], IntervalCaptureScreenUseCase::untoldHeldPollMs + 100)
            << "five seconds after each look of 100 ms";
    EXPECT_FALSE(state().retryScheduled) << "a held capture is no failure to retry";

    capturer->heldFrame.reset();
    for (int step = 0; step < 60 && state().held; ++step)
        advance(100);
    EXPECT_FALSE(state().held);
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 2);

    // The switch for blank screens reaches the capturer.
    EXPECT_FALSE(capturer->uploadsBlankFrames);
    session->setUploadBlankFrames(true);
    advance(10);
    EXPECT_TRUE(capturer->uploadsBlankFrames);
    EXPECT_TRUE(state().uploadBlankFrames);
}

// Where the platform tells of drawing on the screen, a held screen is looked at when something is drawn (at
// most once a second, however often) and otherwise only once a minute; a look that ends the hold ends the
// reports too.
TEST_F(CaptureSessionTest, AHeldScreenWhoseDrawingIsToldIsLookedAtWhenItChanges)
{
    capturer->tellsDrawing = true;
    start(asset("a1", 60));
    window->visible = false;
    advance(2500);
    ASSERT_EQ(state().lastCycle->status, Status::Uploaded);
    capturer->heldFrame = HoldReason::Blank;
    session->captureNow();
    advance(50000);
    ASSERT_TRUE(state().held);
    EXPECT_EQ(captureTimes().size(), 2) << "nothing drawn, nothing looked at";

    // Drawing that leaves the screen blank: looked at once, then at most once a second however often.
    const qint64 drawnAt = clock.now();
    for (int i = 0; i < 30; ++i) {
        capturer->draw();
        advance(100);
    }
    advance(2000);
    const QList<qint64> drawnLooks = captureTimes().mid(2);
    ASSERT_GE(drawnLooks.size(), 3);
    EXPECT_LE(drawnLooks.size(), 4);
    EXPECT_EQ(drawnLooks.first(), drawnAt);
    for (int i = 1; i < drawnLooks.size(); ++i)
        EXPECT_EQ(drawnLooks[i] - drawnLooks[i - 1], 100 + capturer->heldProbeMs()) << "a gap after each look";

    // Nothing drawn for a minute: a look all the same, in case a report was lost.
    const qsizetype looked = captureTimes().size();
    const qint64 quietFrom = captureTimes().last() + 100;
    advance(IntervalCaptureScreenUseCase::toldHeldPollMs + 500);
    ASSERT_EQ(captureTimes().size(), looked + 1);
    EXPECT_EQ(captureTimes().last(), quietFrom + IntervalCaptureScreenUseCase::toldHeldPollMs);

    // The desktop comes back: its picture goes up at once, and drawing is not followed any more.
    capturer->heldFrame.reset();
    const qint64 backAt = clock.now();
    capturer->draw();
    advance(2000);
    EXPECT_FALSE(state().held);
    EXPECT_EQ(captureTimes().last(), backAt);
    EXPECT_EQ(state().lastCycle->status, Status::Uploaded);
    EXPECT_FALSE(capturer->drawn);
}

// With the window on screen, the screen around it is looked at every second instead of hiding the window for
// a capture; once it shows something, the window goes for a capture at once. A look that saw something the
// capture then found blank (the window's own shadow, say) makes the next one wait twice as long.
TEST_F(CaptureSessionTest, ABlankScreenBesideTheWindowIsLookedAtWithoutHidingIt)
{
    capturer->heldFrame = HoldReason::Blank;
    start(asset("a1", 60));
    advance(3000);
    ASSERT_TRUE(state().held);
    EXPECT_EQ(state().held->signKeeps, std::nullopt) << "nothing uploaded in this session";
    const int hides = int(window->calls.count(QStringLiteral("hide")));
    const int captures = int(captureTimes().size());
    advance(10000);
    EXPECT_EQ(window->calls.count(QStringLiteral("hide")), hides) << "the window stays";
    EXPECT_EQ(captureTimes().size(), captures);
    const QStringList looks = log.only(QStringLiteral("look"));
    ASSERT_GE(looks.size(), 8);
    EXPECT_THAT(looks.last().toStdString(), testing::EndsWith(" around Virtual-1")) << looks.last().toStdString();
    EXPECT_TRUE(state().held);

    // A locker ends: the next look sees the desktop, and a capture follows at once.
    capturer->heldFrame.reset();
    const qint64 shown = clock.now();
    advance(1300);
    ASSERT_EQ(captureTimes().size(), captures + 1);
    EXPECT_LE(captureTimes().last() - shown, 1100 + 100 + IntervalCaptureScreenUseCase::hideDelayMs);
    advance(1100);
    EXPECT_FALSE(state().held);
    EXPECT_EQ(state().lastCycle->status, Status::Uploaded);

    // Looks that see what captures do not: each waits twice as long as the one before, up to a minute.
    capturer->heldFrame = HoldReason::Blank;
    capturer->lookBlank = false;
    session->captureNow();
    advance(5 * minute);
    // Each gap is the wait, then a look (100 ms), the hiding (500 ms) and the capture (100 ms).
    const QList<qint64> times = captureTimes().mid(captures + 1);
    ASSERT_GE(times.size(), 9);
    for (int i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1],
                  std::min<qint64>(IntervalCaptureScreenUseCase::maxLookMs, 1000 << (i - 1)) + 700)
            << "capture " << i;
}

// A locked screen is not captured at all (nor is the window hidden for it); the desktop's unlock runs a
// cycle at once.
TEST_F(CaptureSessionTest, ALockedScreenIsNotCapturedAndAnUnlockCapturesAtOnce)
{
    start(asset("a1", 60));
    advance(3000);
    capturer->locked = HoldReason::Locked;
    session->captureNow();
    advance(5000);
    ASSERT_TRUE(state().held);
    EXPECT_EQ(state().held->reason, HoldReason::Locked);
    EXPECT_EQ(captureTimes().size(), 1);
    EXPECT_TRUE(window->visible);

    capturer->locked.reset();
    const qint64 unlockedAt = clock.now();
    session->screenChanged();
    advance(2000);
    EXPECT_EQ(captureTimes().size(), 2);
    EXPECT_EQ(captureTimes().last(), unlockedAt + IntervalCaptureScreenUseCase::hideDelayMs);
    EXPECT_FALSE(state().held);
    EXPECT_EQ(state().lastCycle->status, Status::Uploaded);
    // Told again while nothing is held: nothing runs.
    session->screenChanged();
    advance(2000);
    EXPECT_EQ(captureTimes().size(), 2);
}

// An unchanged screen is a hold that waits for the next regular capture (no looks in between); the sign
// keeps the latest upload, which is what later captures are compared with. "Take Screenshot Now" sends the
// screen whatever it shows.
TEST_F(CaptureSessionTest, AnUnchangedScreenWaitsForTheNextRegularCapture)
{
    start(asset("a1", 10));
    session->setUploadOnlyChanged(true);
    advance(3000);
    EXPECT_TRUE(capturer->uploadsOnlyChanged);
    EXPECT_TRUE(state().uploadOnlyChanged);
    ASSERT_EQ(state().lastCycle->status, Status::Uploaded);
    EXPECT_EQ(capturer->uploaded, QStringList{state().latestCapture->path()});
    const qint64 uploadedAt = state().lastCycle->at;

    capturer->heldFrame = HoldReason::Unchanged;
    advance(25 * minute);
    ASSERT_TRUE(state().held);
    EXPECT_EQ(state().held->reason, HoldReason::Unchanged);
    EXPECT_EQ(state().held->signKeeps, uploadedAt);
    EXPECT_EQ(captureTimes().size(), 3) << "at 0, 10 and 20 minutes";
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 1);
    EXPECT_FALSE(state().retryScheduled);
    EXPECT_EQ(capturer->forgotten, 0);

    session->captureNow();
    EXPECT_EQ(capturer->forgotten, 1);
    capturer->heldFrame.reset();
    advance(3000);
    EXPECT_FALSE(state().held);
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 2);
}

// The display is kept awake while a schedule runs, and only then: not while paused, nor signed out.
TEST_F(CaptureSessionTest, TheDisplayIsKeptAwakeWhileCapturesAreScheduled)
{
    start(asset("a1", 10));
    advance(3000);
    EXPECT_EQ(wakeLock->capturing, QList<bool>({false, true}));
    session->pause(true);
    advance(3000);
    session->pause(false);
    advance(3000);
    EXPECT_EQ(wakeLock->capturing, QList<bool>({false, true, false, true}));
    // A new asset restarts the schedule without letting the display go.
    session->changeAsset(asset("a2", 10));
    advance(3000);
    EXPECT_EQ(wakeLock->capturing.size(), 4);
    users->auth.add(AuthenticationState::unauthenticated());
    advance(100);
    EXPECT_EQ(wakeLock->capturing.last(), false);
}

TEST_F(CaptureSessionTest, TicksThatALongCycleCoversAreSkipped)
{
    assets->uploadMs = 11 * minute;
    start(asset("a1", 10));
    advance(25 * minute);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 1000 + 20 * minute + 500}));
}

TEST_F(CaptureSessionTest, AZeroPeriodRunsCyclesBackToBack)
{
    start(asset("a1", 0));
    advance(6000);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 3100, 4700}));
}

TEST_F(CaptureSessionTest, NeverTwoCyclesAtOnce)
{
    // "Capture now" while an upload runs: the new cycle waits for the old one's step to end.
    assets->uploadMs = 5000;
    start(asset("a1", 60));
    advance(2000);
    session->captureNow();
    advance(10000);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 6600 + 500}));
    EXPECT_EQ(assets->maxUploadsRunning, 1);
}

TEST_F(CaptureSessionTest, WakingUpCatchesUpOnTheWallClock)
{
    start(asset("a1", 60));
    advance(3000);
    ASSERT_EQ(nextDue(), 1000 + hour);

    // A 10-minute sleep: the capture is still ahead, and now 10 minutes nearer on the virtual clock.
    slept += 10 * minute;
    session->resumed();
    EXPECT_EQ(nextDue(), 1000 + hour - 10 * minute);
    advance(hour - 10 * minute);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 1000 + hour - 10 * minute + 500}));

    // Two hours asleep: the capture that fell due runs at once, and the grid goes on from where it was.
    const qint64 wokeAt = clock.now();
    slept += 2 * hour;
    session->resumed();
    advance(3000);
    EXPECT_EQ(captureTimes().last(), wokeAt + 500);
    EXPECT_EQ(*state().nextCaptureAt, wallStart + 1000 + 4 * hour);

    // Without a wake-up nothing runs early.
    const int captured = captureTimes().size();
    session->resumed();
    advance(1000);
    EXPECT_EQ(captureTimes().size(), captured);
}

TEST_F(CaptureSessionTest, SigningOutEndsTheSessionAndSigningInStartsItAgain)
{
    start(asset("a1", 1));
    advance(2000); // uploading
    users->auth.add(AuthenticationState::unauthenticated());
    advance(5 * minute);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500}));
    EXPECT_EQ(state(), CaptureSessionState{}) << "nothing of the user is left";

    users->auth.add(AuthenticationState::authenticated(test::storedToken()));
    advance(3000);
    EXPECT_TRUE(state().signedIn);
    EXPECT_EQ(captureTimes().size(), 2);
    EXPECT_TRUE(std::holds_alternative<UserLoaded>(state().user));
}

TEST_F(CaptureSessionTest, ABadAssetLeavesTheRunningScheduleAlone)
{
    start(asset("a1", 1));
    advance(3000);
    assets->live.add(AssetSubscription::updated(asset("a1", -5)));
    advance(2 * minute);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 61500, 121500}));
}

// A service that fails every upload, for an asset captured back to back: each failure is followed by the
// retry's pause, doubling up to five minutes, whether retries are on or off. It ran 400 failed uploads in
// 30 s before.
TEST_F(CaptureSessionTest, FailedCyclesOfABackToBackAssetWaitTheRetryPause)
{
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retries on" : "retries off");
        assets->uploadFails = true;
        start(asset(retry ? "a1" : "a2", 0));
        session->setUploadRetry(retry);
        const int before = captureTimes().size();
        const qint64 from = clock.now();
        advance(30 * minute);
        QList<qint64> gaps;
        const QList<qint64> times = captureTimes().mid(before);
        for (int i = 1; i < times.size(); ++i)
            gaps << times[i] - times[i - 1];
        ASSERT_GE(gaps.size(), 7);
        EXPECT_EQ(gaps.mid(0, 7), (QList<qint64>{16600, 31600, 61600, 121600, 241600, 301600, 301600}));
        EXPECT_LE(times.size(), 12) << "in the half hour from " << from;
        session->dispose();
        session.reset();
        advance(10 * minute);
    }
}

// A live update that changes neither the period nor the resolution (five renames) keeps the grid; one that
// changes either starts it again with a capture, as a newly chosen asset or "capture now" do.
TEST_F(CaptureSessionTest, AnUpdateOfTheNameKeepsTheGridAChangedPeriodOrResolutionRestartsIt)
{
    start(asset("a1", 60));
    advance(3000);
    for (int i = 0; i < 5; ++i) {
        assets->live.add(AssetSubscription::updated(asset("a1", 60, "Renamed")));
        advance(6000);
    }
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500})) << "no upload for a rename";
    EXPECT_EQ(nextDue(), 1000 + hour);
    EXPECT_EQ(state().selection->asset()->name(), QStringLiteral("Renamed"));

    const qint64 changed = clock.now();
    assets->live.add(AssetSubscription::updated(asset("a1", 30, "Renamed")));
    advance(3000);
    EXPECT_EQ(captureTimes().last(), changed + 1500) << "a new period starts a new grid";
    Asset sharper = asset("a1", 30, "Renamed");
    sharper = sharper.rebuild([](Asset::Builder& b) { b.snapshotResolution = QStringLiteral("4K"); });
    const qint64 sharpened = clock.now();
    assets->live.add(AssetSubscription::updated(sharper));
    advance(3000);
    EXPECT_EQ(captureTimes().last(), sharpened + 1500) << "so does a new resolution";
}

// A pause and a resume act at once, however quick: the resume captures at once, and the selection that
// settles a second later changes nothing more.
TEST_F(CaptureSessionTest, AQuickPauseAndResumeCapturesAtOnce)
{
    start(asset("a1", 60));
    advance(3000);
    session->pause(true);
    advance(300);
    const qint64 resumed = clock.now();
    session->pause(false);
    advance(3000);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, resumed + 500}));
}

TEST_F(CaptureSessionTest, PauseStopsTheScheduleAndACycleInFlightEndsWithoutReporting)
{
    start(asset("a1", 1));
    advance(1550); // the capture is being taken, until 1600; its upload would run from 1600 to 2600
    session->pause(true);
    advance(200000);
    EXPECT_EQ(captures(), list("1500:capture a1 1280"));
    EXPECT_FALSE(state().latestCapture) << "the pause took effect at once, during the capture";
    EXPECT_TRUE(log.only(QStringLiteral("upload")).isEmpty());
    EXPECT_TRUE(settings->selection.value()->pause());

    // Resume: a capture at once (after the window's 500 ms to hide).
    const qint64 resumedAt = clock.now();
    session->pause(false);
    advance(2000);
    EXPECT_EQ(captures().size(), 2);
    EXPECT_EQ(captures().back(), QString::number(resumedAt + 500) + QStringLiteral(":capture a1 1280"));
}

TEST_F(CaptureSessionTest, TakeScreenshotNowResumesAPausedSelection)
{
    store(asset("a1", 5), true);
    window->visible = true;
    startedSession();
    advance(5000);
    EXPECT_TRUE(captures().isEmpty());
    session->captureNow();
    advance(2000);
    EXPECT_EQ(captures(), list("5500:capture a1 1280")) << "at once, after the window's 500 ms to hide";
    EXPECT_FALSE(settings->selection.value()->pause());
}

// A choice acts at once; a second one while the first one's cycle runs replaces it: the capture under way
// ends its step, and nothing of the first one reaches the sign.
TEST_F(CaptureSessionTest, ASecondChoiceReplacesTheFirstBeforeItsCapture)
{
    window->visible = true;
    startedSession();
    advance(3000);
    session->changeAsset(asset("a1"));
    advance(400);
    session->changeAsset(asset("a2"));
    advance(70000);
    EXPECT_EQ(captures(), list("3500:capture a1 1280", "4100:capture a2 1280", "63900:capture a2 1280"));
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 2);
}

TEST_F(CaptureSessionTest, ChoosingTheSelectedAssetAgainClearsThePreviewAndRestarts)
{
    start(asset("a1", 1));
    advance(3000);
    session->changeAsset(asset("a1"));
    EXPECT_FALSE(state().latestCapture) << "the preview is cleared";
    advance(2000);
    EXPECT_EQ(captures(), list("1500:capture a1 1280", "3500:capture a1 1280"));
}

TEST_F(CaptureSessionTest, LiveNoticesOfTheService)
{
    start(asset("a1", 1));
    advance(3000);

    // A new period restarts the schedule with it; the pause flag is kept.
    assets->live.add(AssetSubscription::updated(asset("a1", 2)));
    advance(250000);
    EXPECT_EQ(captures(),
              list("1500:capture a1 1280", "4500:capture a1 1280", "124500:capture a1 1280", "244500:capture a1 1280"));
    EXPECT_EQ(settings->selection.value()->asset()->snapshotDuration(), 2);

    // An update without an asset keeps the stored one and is accepted as such.
    assets->live.add(AssetSubscription::updated(std::nullopt));
    advance(100);
    ASSERT_TRUE(settings->selection.value());
    EXPECT_EQ(settings->selection.value()->asset()->id(), QStringLiteral("a1"));

    // An asset whose schedule cannot start leaves the running one alone.
    assets->live.add(AssetSubscription::updated(asset("a1", std::nullopt)));
    advance(125000);
    EXPECT_EQ(captures().back(), QStringLiteral("364500:capture a1 1280"));

    // Deleted on the service: the selection goes and nothing runs.
    assets->live.add(AssetSubscription::deleted());
    advance(300000);
    EXPECT_FALSE(settings->selection.value().has_value());
    EXPECT_EQ(captures().back(), QStringLiteral("364500:capture a1 1280"));
}

// A period longer than the timers reach (about 24.8 days) is kept to the day: the timer that fires early
// is armed again for the rest.
TEST_F(CaptureSessionTest, APeriodBeyondTheTimersReachIsKept)
{
    constexpr qint64 day = 24 * hour;
    start(asset("a1", 30 * 24 * 60));
    advance(3000);
    clock.advanceBy(29 * day);
    advance(3000);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500})) << "nothing at 24.8 days";
    clock.advanceBy(day - 10000);
    advance(10000);
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 1000 + 30 * day + 500}));
}

// The stored display choice reaches the captures and the state, with the size the display was seen at; a new
// choice is captured at once rather than at the next tick (an hour on); a display unplugged shows in the state
// as it happens, the captures are held back meanwhile, and its return is captured at once.
TEST_F(CaptureSessionTest, TheChosenDisplayIsCapturedAndSaidMissingWhileItIsGone)
{
    const DisplayInfo office{{QStringLiteral("HDMI-1"), {}, {}, {}}, QRect(0, 0, 1920, 1080), true};
    const DisplayInfo wall{{QStringLiteral("DP-2"), {}, {}, {}}, QRect(1920, 0, 1280, 1024), false};
    capturer->connected = {office, wall};
    start(asset("a1", 60));
    advance(3000);
    EXPECT_EQ(state().display.pick, (DisplayPick{office, false}));

    const DisplayChoice chosen{wall.identity, std::nullopt, std::nullopt};
    session->setDisplayChoice(chosen);
    advance(3000);
    DisplayChoice seen = chosen;
    seen.displaySize = QSize(1280, 1024);
    EXPECT_EQ(settings->display.value(), seen) << "stored, with the size the display was seen at";
    EXPECT_EQ(capturer->displayChoice, seen);
    EXPECT_EQ(state().display.choice, seen);
    EXPECT_EQ(state().display.pick, (DisplayPick{wall, false}));
    EXPECT_EQ(captureTimes(), (QList<qint64>{1500, 3000 + 500})) << "the new display at once, and once";

    capturer->connected = {office};
    session->displaysChanged();
    EXPECT_EQ(state().display.pick, (DisplayPick{office, true}));
    EXPECT_EQ(state().display.connected, QList<DisplayInfo>{office}) << "what there is to choose from";
    session->captureNow();
    advance(5000);
    ASSERT_TRUE(state().held);
    EXPECT_EQ(state().held->reason, HoldReason::DisplayMissing);
    EXPECT_EQ(captureTimes().size(), 2) << "no other display in its place";
    const qint64 back = clock.now();
    capturer->connected = {office, wall};
    session->displaysChanged();
    EXPECT_EQ(state().display.pick, (DisplayPick{wall, false}));
    advance(1000);
    EXPECT_EQ(captureTimes().size(), 3);
    EXPECT_EQ(captureTimes().last(), back + IntervalCaptureScreenUseCase::hideDelayMs) << "its picture at once";
    advance(2000);
    EXPECT_FALSE(state().held);

    // Where the administrator lets the primary display stand in, it is captured meanwhile.
    capturer->primaryStands = true;
    capturer->connected = {office};
    session->displaysChanged();
    EXPECT_TRUE(state().display.primaryStandsIn);
    session->captureNow();
    advance(3000);
    EXPECT_FALSE(state().held);
    EXPECT_EQ(captureTimes().size(), 4);
}

} // namespace
} // namespace brevalo
