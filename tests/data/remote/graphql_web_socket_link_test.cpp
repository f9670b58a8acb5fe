#include "data/remote/graphql_fixture.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::await;
using test::processEventsUntil;

class GraphqlWebSocketLinkTest : public testing::Test, public test::GraphqlFixture {
protected:
    GraphqlWebSocketLinkTest()
    {
        signIn(test::storedToken(), 0);
        chooseTeam();
        connectSockets();
    }

    // Lets the sockets exchange what they have queued.
    static void settle()
    {
        processEventsUntil([] { return false; }, 50);
    }

    bool waitForMessages(std::size_t connection, const std::string& type, std::size_t count)
    {
        return processEventsUntil([&] { return sockets.received(connection, type).size() >= count; });
    }
};

TEST_F(GraphqlWebSocketLinkTest, ConnectsWithTheBearerPayloadAndRunsSubscriptions)
{
    ASSERT_TRUE(waitForMessages(0, "connection_init", 1));
    EXPECT_EQ(sockets.connections()[0].subprotocol, QStringLiteral("graphql-ws"));
    EXPECT_EQ(sockets.received(0, "connection_init")[0]["payload"].dump(),
              R"({"Authorization":"Bearer stored-access"})");

    std::vector<SubscriptionResponse> changes;
    int errors = 0;
    auto subscription = api->subscribeAsset(QStringLiteral("asset-1"))
                            .listen([&](const SubscriptionResponse& change) { changes.push_back(change); },
                                    [&](const rx::Error&) { ++errors; });
    ASSERT_TRUE(waitForMessages(0, "start", 1));
    const Json start = sockets.received(0, "start")[0];
    EXPECT_EQ(start["payload"]["variables"].dump(), R"({"nId":"asset-1","nType":"ASSET","nTeamId":"team-1"})");
    EXPECT_TRUE(start["payload"]["operationName"].is_null());
    const std::string id = start["id"];

    Json failure = Json::parse(R"({"type":"data","payload":{"errors":[{"message":"bad"}]}})");
    failure["id"] = id;
    sockets.sendToLatest(failure);
    Json change = Json::parse(
        R"({"type":"data","payload":{"data":{"subscribe":{"_id":"asset-1","mutation":"UPDATE","teamId":"t"}}}})");
    change["id"] = id;
    sockets.sendToLatest(change);
    ASSERT_TRUE(processEventsUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(errors, 1) << "a failure event does not end the subscription";
    EXPECT_EQ(changes[0].mutation(), QStringLiteral("UPDATE"));

    subscription.cancel();
    EXPECT_TRUE(waitForMessages(0, "stop", 1));
}

TEST_F(GraphqlWebSocketLinkTest, ALostConnectionIsReopenedAfterTwoSecondsWithItsSubscriptions)
{
    ASSERT_TRUE(waitForMessages(0, "connection_init", 1));
    auto subscription = api->subscribeAsset(QStringLiteral("asset-1")).listen([](const auto&) {});
    ASSERT_TRUE(waitForMessages(0, "start", 1));

    sockets.dropAll();
    ASSERT_TRUE(processEventsUntil([&] { return !socketLink->isConnected(); }));
    time.advanceBy(1999);
    settle();
    EXPECT_EQ(sockets.connections().size(), 1u) << "no reconnection before the pause is over";
    time.advanceBy(1);
    ASSERT_TRUE(waitForMessages(1, "start", 1)) << "the running subscription starts again";
    EXPECT_EQ(sockets.received(1, "connection_init")[0]["payload"]["Authorization"], "Bearer stored-access");
    subscription.cancel();
}

TEST_F(GraphqlWebSocketLinkTest, ASilentConnectionCountsAsLost)
{
    ASSERT_TRUE(waitForMessages(0, "connection_init", 1));
    ASSERT_TRUE(processEventsUntil([&] { return socketLink->isConnected(); }));
    time.advanceBy(20000);
    sockets.sendToLatest({{"type", "ka"}});
    ASSERT_TRUE(processEventsUntil([&] { return socketLink->keepAlivesReceived() == 1; }));
    time.advanceBy(20000);
    settle();
    EXPECT_TRUE(socketLink->isConnected()) << "a keep-alive restarts the watch";
    time.advanceBy(10000);
    ASSERT_TRUE(processEventsUntil([&] { return sockets.openConnections() == 0; })) << "30 s of silence: aborted";
    time.advanceBy(2000);
    EXPECT_TRUE(waitForMessages(1, "connection_init", 1)) << "and reopened";
}

TEST_F(GraphqlWebSocketLinkTest, EachStoredTokenGetsItsOwnConnectionAndSignOutClosesIt)
{
    ASSERT_TRUE(waitForMessages(0, "connection_init", 1));
    bool ended = false;
    auto subscription =
        api->subscribeAsset(QStringLiteral("asset-1")).listen([](const auto&) {}, {}, [&] { ended = true; });
    ASSERT_TRUE(waitForMessages(0, "start", 1));

    await(local->saveToken(test::storedToken("renewed-access")));
    ASSERT_TRUE(waitForMessages(1, "connection_init", 1));
    EXPECT_EQ(sockets.received(1, "connection_init")[0]["payload"]["Authorization"], "Bearer renewed-access");
    EXPECT_TRUE(processEventsUntil([&] { return !sockets.connections()[0].open; })) << "the previous one is closed";
    EXPECT_TRUE(ended) << "its subscriptions ended with it; their owners subscribe again";

    await(local->logout());
    EXPECT_TRUE(processEventsUntil([&] { return sockets.openConnections() == 0; }));
    time.advanceBy(10000);
    settle();
    EXPECT_EQ(sockets.connections().size(), 2u) << "no reconnection without a token";
}

} // namespace
} // namespace brevalo
