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
