#include "data/remote/graphql_fixture.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using test::storedToken;

class TokenAuthorizationTest : public testing::Test, public test::GraphqlFixture {
protected:
    TokenAuthorizationTest() { connectSockets(); }
};

TEST_F(TokenAuthorizationTest, ValidityBoundary)
{
    struct Case {
        const char* name;
        Token token;
        std::optional<qint64> ageSeconds; // none: no save time stored
        bool renewed;
    };
    const Case cases[] = {
        {"3,539 s old: still valid", storedToken(), 3539, false},
        {"3,540 s old: renewed", storedToken(), 3540, true},
        {"an empty access token is always renewed", storedToken(""), 0, true},
        {"no save time counts as expired", storedToken(), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tokenRequests = 0;
        signIn(c.token, c.ageSeconds);
        const QString value = await(authorization->getAuthentication());
        EXPECT_EQ(tokenRequests, c.renewed ? 1 : 0);
        EXPECT_EQ(value, c.renewed ? QStringLiteral("Bearer fresh-access")
                                   : QStringLiteral("Bearer ") + c.token.accessToken());
    }

    // An unreadable save time (text under the key) counts as expired too.
    signIn(storedToken(), 0);
    file->setString(PreferencesKeys::updateTokenTime, QStringLiteral("yesterday"));
    tokenRequests = 0;
    await(authorization->getAuthentication());
    EXPECT_EQ(tokenRequests, 1);
}

TEST_F(TokenAuthorizationTest, TwoQueriesWithAnExpiredTokenRenewItOnce)
{
    signIn(storedToken(), 4000);
    chooseTeam();
    graphql = [](const auto&) { return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})"); };
    const DeviceInfo device = DeviceInfo::create([](auto& b) { b.os = QStringLiteral("linux"); });
    auto first = api->saveAccessDevice(device);
    auto second = api->saveAccessDevice(device);
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(await(std::move(second)));
    EXPECT_EQ(tokenRequests, 1);
    for (const auto& request : graphqlRequests())
        EXPECT_EQ(request.header("Authorization"), "Bearer fresh-access");
    EXPECT_EQ(await(local->token())->accessToken(), QStringLiteral("fresh-access"));
}

TEST_F(TokenAuthorizationTest, ARefusedRenewalSignsOutAndClosesTheSocket)
{
    signIn(storedToken(), 0);
    chooseTeam();
    ASSERT_TRUE(test::processEventsUntil([&] { return sockets.openConnections() == 1; }));

    file->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch() - 4000 * 1000);
    tokenEndpoint = [] { return FakeHttpServer::Reply::json(400, R"({"error":"invalid_grant"})"); };
    try {
        await(api->getAssets(20, std::nullopt, QueryAsset::create([](auto&) {})));
        FAIL() << "the query must fail";
    } catch (const RemoteDataSourceException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unknown error!!!"));
    }
    EXPECT_EQ(await(local->token()), std::nullopt);
    EXPECT_EQ(await(local->tokenTime()), std::nullopt);
    EXPECT_EQ(settings->team.value(), std::nullopt);
    EXPECT_TRUE(graphqlRequests().empty()) << "nothing is sent without a token";
    EXPECT_TRUE(test::processEventsUntil([&] { return sockets.openConnections() == 0; }));
    time.advanceBy(10000);
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(sockets.connections().size(), 1u) << "no reconnection after signing out";
}

// The renewal's answer is held by the token endpoint until the sign-out has completed: the sign-out
// wins, the renewed token is not stored and the waiting request fails.
TEST_F(TokenAuthorizationTest, ASignOutWhileARenewalRunsWins)
{
    signIn(storedToken(), 4000);
    chooseTeam();
    bool signedOut = false;
    tokenEndpoint = [&] {
        FakeHttpServer::Reply reply = FakeHttpServer::Reply::json(200, test::tokenAnswer);
        reply.heldUntil = [&] { return signedOut; };
        return reply;
    };
    auto waiting = authorization->getAuthentication();
    ASSERT_TRUE(test::processEventsUntil([&] { return tokenRequests == 1; }));
    await(local->logout());
    signedOut = true;

    EXPECT_THROW(await(std::move(waiting)), RefreshTokenException);
    EXPECT_EQ(await(local->token()), std::nullopt);
    EXPECT_EQ(await(local->tokenTime()), std::nullopt);
    EXPECT_TRUE(test::processEventsUntil([&] { return sockets.openConnections() == 0; }));
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(await(local->token()), std::nullopt) << "still signed out";
}

TEST_F(TokenAuthorizationTest, ARenewalThatFailsForTheNetworkKeepsTheTokenForTheNextTry)
{
    signIn(storedToken(), 4000);
    chooseTeam();

    // The token endpoint cannot be reached at all.
    auto unreachable = std::make_shared<HttpClient>(QStringLiteral("HttpUnauthenticated"),
                                                    QUrl(QStringLiteral("http://127.0.0.1:1/")), network, logger, time);
    TokenAuthorization offline(
        local, std::make_shared<RestApiService>(unreachable, upload,
                                                ClientCredentials(QStringLiteral("i"), QStringLiteral("s"))));
    EXPECT_THROW(await(offline.getAuthentication()), RefreshTokenException);
    EXPECT_TRUE(await(local->token()).has_value()) << "nothing is removed";
    EXPECT_TRUE(settings->team.value().has_value());

    // The service answers, but with a server error.
    tokenEndpoint = [] { return FakeHttpServer::Reply::json(503, ""); };
    EXPECT_THROW(await(authorization->getAuthentication()), RefreshTokenException);
    EXPECT_TRUE(await(local->token()).has_value());

    tokenEndpoint = [] { return FakeHttpServer::Reply::json(200, test::tokenAnswer); };
    EXPECT_EQ(await(authorization->getAuthentication()), QStringLiteral("Bearer fresh-access"));
    EXPECT_EQ(tokenRequests, 2);
}

TEST_F(TokenAuthorizationTest, WithoutAStoredTokenTheRenewalFailsAtOnce)
{
    try {
        await(authorization->getAuthentication());
        FAIL();
    } catch (const RefreshTokenException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Refresh token exception"));
        EXPECT_EQ(error.error().toText(), QStringLiteral("Refresh token is empty!!!"));
    }
    EXPECT_EQ(tokenRequests, 0);
}

// The token endpoint's answer for a token of the given lifetime, numbered so that each renewal differs.
FakeHttpServer::Reply shortLivedToken(int lifetimeSeconds, int number)
{
    return FakeHttpServer::Reply::json(
        200, QStringLiteral(R"({"access_token":"short-%1","token_type":"bearer","expires_in":%2,)"
                            R"("expires_at":"x","refresh_token":"refresh-%1","refresh_token_expires_in":7200,)"
                            R"("refresh_token_expires_at":"y"})")
                 .arg(number)
                 .arg(lifetimeSeconds)
                 .toUtf8());
}

// A service that gives tokens of 20 s, of 1 s or already run out: a minute of calls ten times a second
// renews a handful of times, never in a loop.
TEST_F(TokenAuthorizationTest, ShortLivedTokensAreRenewedAtMostOnceInTheirHalfLife)
{
    struct Case {
        const char* name;
        int lifetimeSeconds;
        int maxRenewals;
    };
    const Case cases[] = {
        {"20 s: kept 10 s", 20, 7},
        {"1 s: kept 10 s, the floor", 1, 7},
        {"0 s: kept 10 s, the floor", 0, 7},
    };
    // The WebSocket link would renew with the fixture's own authorization: here only one may.
    api.reset();
    client.reset();
    socketLink.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 wall = QDateTime::currentMSecsSinceEpoch();
        qint64 monotonic = 0;
        TokenAuthorization timed(
            local, rest, [&] { return wall; }, [&] { return monotonic; });
        int issued = 0;
        tokenEndpoint = [&] { return shortLivedToken(c.lifetimeSeconds, ++issued); };
        await(local->saveToken(storedToken("first", c.lifetimeSeconds)));
        file->setInt(PreferencesKeys::updateTokenTime, wall);
        tokenRequests = 0;
        QString last;
        for (int call = 0; call < 600; ++call) {
            const QString value = await(timed.getAuthentication());
            // The store writes the real time; a renewal is saved at this test's time instead.
            if (value != last) {
                file->setInt(PreferencesKeys::updateTokenTime, wall);
                last = value;
            }
            wall += 100;
            monotonic += 100;
        }
        EXPECT_LE(tokenRequests, c.maxRenewals);
        EXPECT_GE(tokenRequests, 1);
    }
}

TEST_F(TokenAuthorizationTest, TheClockCannotMakeAnOldTokenLookYoung)
{
    qint64 wall = QDateTime::currentMSecsSinceEpoch();
    qint64 monotonic = 1000000;
    TokenAuthorization timed(
        local, rest, [&] { return wall; }, [&] { return monotonic; });

    // 3,500 s of 3,600: valid, and from now on measured on the monotonic clock.
    signIn(storedToken(), 0);
    file->setInt(PreferencesKeys::updateTokenTime, wall - 3500 * 1000);
    tokenRequests = 0;
    EXPECT_EQ(await(timed.getAuthentication()), QStringLiteral("Bearer stored-access"));
    EXPECT_EQ(tokenRequests, 0);

    // 50 s later the wall clock is set back by a quarter of an hour: by the wall clock the token is 2,650 s
    // old, but it is 3,550 s old, inside the last minute.
    monotonic += 50 * 1000;
    wall += 50 * 1000 - 900 * 1000;
    EXPECT_EQ(await(timed.getAuthentication()), QStringLiteral("Bearer fresh-access"));
    EXPECT_EQ(tokenRequests, 1);

    // A save time in the future is not believed.
    signIn(storedToken(), 0);
    file->setInt(PreferencesKeys::updateTokenTime, wall + 24 * 3600 * 1000);
    tokenRequests = 0;
    EXPECT_EQ(await(timed.getAuthentication()), QStringLiteral("Bearer fresh-access"));
    EXPECT_EQ(tokenRequests, 1);
}

// An UNAUTHENTICATED answer renews the token once and sends the operation once more; refused again, the
// operation fails without a third try.
TEST_F(TokenAuthorizationTest, AnUnauthenticatedAnswerRenewsOnceAndRetriesOnce)
{
    signIn(storedToken(), 0);
    chooseTeam();
    int refusals = 1;
    graphql = [&](const FakeHttpServer::Request& request) {
        if (refusals > 0 || request.header("Authorization") == "Bearer stored-access") {
            --refusals;
            return FakeHttpServer::Reply::json(
                200, R"({"errors":[{"message":"not signed in","extensions":{"code":"UNAUTHENTICATED"}}]})");
        }
        return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})");
    };
    const DeviceInfo device = DeviceInfo::create([](auto& b) { b.os = QStringLiteral("linux"); });
    EXPECT_TRUE(await(api->saveAccessDevice(device)));
    EXPECT_EQ(tokenRequests, 1);
    ASSERT_EQ(graphqlRequests().size(), 2u);
    EXPECT_EQ(graphqlRequests()[1].header("Authorization"), "Bearer fresh-access");

    refusals = 1000;
    tokenRequests = 0;
    const std::size_t before = graphqlRequests().size();
    EXPECT_ANY_THROW(await(api->saveAccessDevice(device)));
    EXPECT_EQ(graphqlRequests().size() - before, 2u) << "sent twice, not more";
    EXPECT_EQ(tokenRequests, 1);

    // A 401 status says the same as an UNAUTHENTICATED error.
    refusals = 0;
    bool statusRefused = false;
    graphql = [&](const FakeHttpServer::Request&) {
        if (!statusRefused) {
            statusRefused = true;
            return FakeHttpServer::Reply::json(401, R"({"message":"expired"})");
        }
        return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})");
    };
    tokenRequests = 0;
    EXPECT_TRUE(await(api->saveAccessDevice(device)));
    EXPECT_EQ(tokenRequests, 1);
}

} // namespace
} // namespace brevalo
