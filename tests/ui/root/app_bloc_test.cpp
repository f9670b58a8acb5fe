#include "ui/root/app_bloc.h"
#include "ui/view_fixture.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::await;

class AppBlocTest : public testing::Test, public test::ViewFixture {
protected:
    static UserInfo user(const char* id)
    {
        const Profile profile = Profile::create([&](Profile::Builder& b) { b.id = QString::fromLatin1(id); });
        return UserInfo::create([&](UserInfo::Builder& b) {
            b.profile = profile;
            b.team = QList<Team>();
        });
    }

    void settle()
    {
        test::processEventsUntil([] { return false; }, 200);
    }
};

TEST_F(AppBlocTest, TheComputerIsRegisteredOnceEachTimeAUserBecomesKnown)
{
    chooseTeam();
    signIn();
    const auto bloc = std::make_unique<AppBloc>();
    startApp(*bloc);
    settle();
    EXPECT_EQ(registrations, 0) << "no user is known yet";

    await(local->saveUserInfo(user("p1")));
    ASSERT_TRUE(test::processEventsUntil([&] { return registrations == 1; }));
    // The same or another user while one is known: still the same sign-in.
    await(local->saveUserInfo(user("p1")));
    await(local->saveUserInfo(user("p2")));
    settle();
    EXPECT_EQ(registrations, 1);

    // Signed out, then in again.
    await(local->saveUserInfo(std::nullopt));
    await(local->saveUserInfo(user("p1")));
    ASSERT_TRUE(test::processEventsUntil([&] { return registrations == 2; }));

    // Registrations do not wait for each other: a held one does not hold back the next.
    bool release = false;
    graphql = [&](const test::FakeHttpServer::Request&) {
        ++registrations;
        auto reply = test::FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})");
        reply.heldUntil = [&] { return release; };
        return reply;
    };
    await(local->saveUserInfo(std::nullopt));
    await(local->saveUserInfo(user("p1")));
    await(local->saveUserInfo(std::nullopt));
    await(local->saveUserInfo(user("p1")));
    EXPECT_TRUE(test::processEventsUntil([&] { return registrations == 4; }));
    release = true;
    settle();

    bloc->dispose();
    await(local->saveUserInfo(std::nullopt));
    await(local->saveUserInfo(user("p1")));
    settle();
    EXPECT_EQ(registrations, 4) << "nothing after disposal";
}

TEST_F(AppBlocTest, EachAuthenticationKindAsksForItsPageOnceAndARenewalForNone)
{
    signIn();
    AppBloc bloc;
    QSignalSpy pages(&bloc, &AppBloc::pageRequested);
    startApp(bloc);
    ASSERT_TRUE(test::processEventsUntil([&] { return pages.size() == 1; }));
    EXPECT_EQ(pages.at(0).at(0).value<AppRouter::Route>(), AppRouter::Route::Home)
        << "a stored sign-in opens home at once";

    // A renewed token while signed in.
    await(local->saveToken(test::storedToken("renewed-access")));
    settle();
    EXPECT_EQ(pages.size(), 1);

    await(local->logout());
    ASSERT_TRUE(test::processEventsUntil([&] { return pages.size() == 2; }));
    EXPECT_EQ(pages.at(1).at(0).value<AppRouter::Route>(), AppRouter::Route::Login);
    await(local->logout());
    settle();
    EXPECT_EQ(pages.size(), 2);
}

} // namespace
} // namespace brevalo
