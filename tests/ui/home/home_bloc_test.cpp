#include "support/await.h"
#include "support/collected.h"
#include "ui/home/home_fakes.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

template <class... Items> QStringList list(const Items&... items)
{
    return QStringList{QString::fromLatin1(items)...};
}

QString describe(const std::optional<Screenshot>& shot)
{
    if (!shot)
        return QStringLiteral("none");
    return shot->path() + u'#' + QString::number(shot->uploadStatus().value_or(0));
}

class HomeBlocTest : public testing::Test, public test::HomeFixture {
protected:
    // A cycle suspended on the virtual clock would never be resumed once the test ends: let them run out.
    void TearDown() override
    {
        subscriptions.clear();
        bloc.reset();
        if (session)
            session->dispose();
        advance(10 * 60 * 1000);
    }

    void start()
    {
        window->visible = true;
        bloc = homeBloc();
        subscriptions += bloc->currentCaptureImageStream().listen([this](const std::optional<Screenshot>& shot) {
            previews << QString::number(clock.now()) + u':' + describe(shot);
        });
        subscriptions += bloc->userStateStream().listen([this](const UserState& state) {
            userStates << (std::holds_alternative<UserLoading>(state)  ? QStringLiteral("loading")
                           : std::holds_alternative<UserLoaded>(state) ? QStringLiteral("loaded")
                                                                       : QStringLiteral("error"));
        });
    }

    QStringList captures() const { return log.only(QStringLiteral("capture")); }

    std::unique_ptr<HomeBloc> bloc;
    rx::SubscriptionBag subscriptions;
    QStringList previews;
    QStringList userStates;
};

TEST_F(HomeBlocTest, AStoredSelectionIsCapturedASecondAfterItArrivesThenEveryPeriod)
{
    store(asset("a1", 1));
    start();
    advance(62000);
    // 1 s of debounce, then the 500 ms the window takes to hide.
    EXPECT_EQ(captures(), list("1500:capture a1 1280", "61500:capture a1 1280"));
    EXPECT_EQ(previews.mid(0, 3), list("0:none", "1600:/shots/1.png#1", "2600:/shots/1.png#2"));
    EXPECT_EQ(log.only(QStringLiteral("follow")), list("0:follow a1"));
}

TEST_F(HomeBlocTest, PauseStopsTheScheduleAndACycleInFlightEndsWithoutReporting)
{
    store(asset("a1", 1));
    start();
    advance(1550); // the capture is being taken, until 1600; its upload would run from 1600 to 2600
    bloc->pauseCapture(true);
    advance(200000);
    EXPECT_EQ(captures(), list("1500:capture a1 1280"));
    EXPECT_EQ(previews, list("0:none")) << "the pause took effect at once, during the capture";
    EXPECT_TRUE(log.only(QStringLiteral("upload")).isEmpty());
    EXPECT_TRUE(settings->selection.value()->pause());

    // Resume: a capture at once (after the window's 500 ms to hide).
    const qint64 resumedAt = clock.now();
    bloc->pauseCapture(false);
    advance(2000);
    EXPECT_EQ(captures().size(), 2);
    EXPECT_EQ(captures().back(), QString::number(resumedAt + 500) + QStringLiteral(":capture a1 1280"));
}

TEST_F(HomeBlocTest, TakeScreenshotNowResumesAPausedSelection)
{
    store(asset("a1", 5), true);
    start();
    advance(5000);
    EXPECT_TRUE(captures().isEmpty());
    bloc->takeScreenshot();
    advance(2000);
    EXPECT_EQ(captures(), list("5500:capture a1 1280")) << "at once, after the window's 500 ms to hide";
    EXPECT_FALSE(settings->selection.value()->pause());
}

// A choice acts at once; a second one while the first one's cycle runs replaces it: the capture under way
// ends its step, and nothing of the first one reaches the sign.
TEST_F(HomeBlocTest, ASecondChoiceReplacesTheFirstBeforeItsCapture)
{
    start();
    advance(3000);
    bloc->changeAsset(asset("a1"));
    advance(400);
    bloc->changeAsset(asset("a2"));
    advance(70000);
    EXPECT_EQ(captures(), list("3500:capture a1 1280", "4100:capture a2 1280", "63900:capture a2 1280"));
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 2);
}

TEST_F(HomeBlocTest, ChoosingTheSelectedAssetAgainClearsThePreviewAndRestarts)
{
    store(asset("a1", 1));
    start();
    advance(3000);
    bloc->changeAsset(asset("a1"));
    EXPECT_EQ(previews.back(), QStringLiteral("3000:none"));
    advance(2000);
    EXPECT_EQ(captures(), list("1500:capture a1 1280", "3500:capture a1 1280"));
}

TEST_F(HomeBlocTest, LiveNoticesOfTheService)
{
    store(asset("a1", 1));
    start();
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

TEST_F(HomeBlocTest, NoSelectionWithAccessAllowedAsksForThePickerOnce)
{
    start();
    int asks = 0;
    subscriptions += bloc->showSelectAssetStream().listen([&](bool) { ++asks; });
    advance(3000);
    EXPECT_EQ(asks, 1);
    bloc->selectAsset();
    EXPECT_EQ(asks, 2);
    EXPECT_TRUE(captures().isEmpty());
}

// A later page takes nothing of the user an earlier one showed: the picker waits for this page's load.
TEST_F(HomeBlocTest, ASecondPageAsksForThePickerOnlyOnceItsOwnLoadEnded)
{
    start();
    advance(3000);
    bloc.reset();

    users->loadFails = true;
    HomeBloc page;
    QSignalSpy asks(&page, &HomeBloc::selectAssetRequested);
    page.start(users, capturer, settings, session);
    advance(3000);
    EXPECT_EQ(asks.size(), 0) << "the profile did not load";
    users->loadFails = false;
    page.retryLoadUser();
    advance(200);
    EXPECT_EQ(asks.size(), 1);
}

TEST_F(HomeBlocTest, AFailedLoadIsTriedAgainAndTheScheduleDoesNotWaitForIt)
{
    store(asset("a1", 1));
    users->loadFails = true;
    start();
    advance(3000);
    EXPECT_EQ(userStates, list("loading", "error"));
    EXPECT_EQ(captures(), list("1500:capture a1 1280")) << "the capture needs no profile";

    // Tried again by itself after 15 s; a click tries at once.
    advance(13000);
    EXPECT_EQ(userStates, list("loading", "error", "loading", "error"));
    users->loadFails = false;
    bloc->retryLoadUser();
    advance(200);
    EXPECT_EQ(userStates, list("loading", "error", "loading", "error", "loading", "loaded"));
}

TEST_F(HomeBlocTest, ThePageGoingAwayStopsNothing)
{
    store(asset("a1", 1));
    start();
    advance(1550); // hidden, capturing
    bloc->dispose();
    bloc.reset();
    advance(62000);
    EXPECT_EQ(captures(), list("1500:capture a1 1280", "61500:capture a1 1280"));
    EXPECT_EQ(log.only(QStringLiteral("upload")).size(), 2);
    EXPECT_EQ(session->state().lastCycle->status, CaptureReport::Status::Uploaded);
}

TEST_F(HomeBlocTest, SignOutThemeTeamAndAccessRequest)
{
    start();
    std::vector<LogoutResult> results;
    subscriptions += bloc->messageStream().listen([&](const LogoutResult& result) { results.push_back(result); });
    users->logoutFails = true;
    bloc->logout();
    users->logoutFails = false;
    bloc->logout();
    advance(100);
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(std::get<LogoutError>(results[0]).message, QStringLiteral("Cannot logout"));
    EXPECT_TRUE(std::holds_alternative<LogoutSuccess>(results[1]));

    settings->appOptions.set(AppOptions::of(ThemeMode::Light, Locale{QStringLiteral("fr"), std::nullopt}));
    bloc->changeThemeMode(ThemeMode::Dark);
    const Team two = Team::create([](Team::Builder& b) { b.id = QStringLiteral("t2"); });
    test::Collected<std::optional<Team>> teams(settings->team.stream());
    bloc->changeTeam(two);
    bloc->changeTeam(two);
    bloc->requestCaptureAccess();
    advance(100);
    EXPECT_EQ(settings->appOptions.value(), AppOptions::of(ThemeMode::Dark, Locale{QStringLiteral("fr"), std::nullopt}))
        << "the theme changes, the locale stays";
    EXPECT_EQ(teams.values.size(), 3u) << "the current team chosen again is set again";
    EXPECT_EQ(log.only(QStringLiteral("request access")).size(), 1);
}

} // namespace
} // namespace brevalo
