#include "data/remote/graphql/graphql_ws_message.h"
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

TEST_F(GraphqlWebSocketLinkTest, AWakeUpReconnectsAtOnceWithTheSubscriptions)
{
    ASSERT_TRUE(waitForMessages(0, "connection_init", 1));
    auto subscription = api->subscribeAsset(QStringLiteral("asset-1")).listen([](const auto&) {});
    ASSERT_TRUE(waitForMessages(0, "start", 1));

    // After a sleep the connection may be dead without either side knowing: no pause, no waiting for
    // the keep-alive limit.
    socketLink->reconnectNow();
    ASSERT_TRUE(waitForMessages(1, "start", 1)) << "a new connection, its subscription started again";
    EXPECT_TRUE(processEventsUntil([&] { return !sockets.connections()[0].open; })) << "the old one is closed";
    subscription.cancel();

    // Signed out: nothing to reconnect.
    await(local->logout());
    settle();
    const std::size_t before = sockets.connections().size();
    socketLink->reconnectNow();
    settle();
    EXPECT_EQ(sockets.connections().size(), before);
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

// Frames a service that is not ours, or anything between, may send: each is dropped or read as a failure of
// its subscription, and neither the connection nor the subscription ends.
TEST_F(GraphqlWebSocketLinkTest, FramesThatAreNotUnderstoodAreDroppedAndTheConnectionGoesOn)
{
    ASSERT_TRUE(waitForMessages(0, "connection_init", 1));
    std::vector<SubscriptionResponse> changes;
    int errors = 0;
    bool ended = false;
    auto subscription = api->subscribeAsset(QStringLiteral("asset-1"))
                            .listen([&](const SubscriptionResponse& change) { changes.push_back(change); },
                                    [&](const rx::Error&) { ++errors; }, [&] { ended = true; });
    ASSERT_TRUE(waitForMessages(0, "start", 1));
    const QString id = QString::fromStdString(sockets.received(0, "start")[0]["id"].get<std::string>());

    const QString deep = QStringLiteral(R"({"type":"data","id":"%1","payload":)").arg(id) + QString(100000, u'[') +
                         QString(100000, u']') + u'}';
    const QStringList frames{
        QStringLiteral(R"({"type":1})"),
        QStringLiteral(R"({"type":null})"),
        QStringLiteral(R"({"id":"1"})"),
        QStringLiteral("[]"),
        QStringLiteral("not json at all"),
        QStringLiteral(R"({"type":"data","id":{"nested":true},"payload":{}})"),
        QStringLiteral(R"({"type":"something-new","id":"%1"})").arg(id),
        deep,
        QStringLiteral(R"({"type":"data","id":"%1","payload":"a text"})").arg(id),
        QStringLiteral(R"({"type":"data","id":"%1","payload":{"data":{"subscribe":[1,2]}}})").arg(id),
        QStringLiteral(R"({"type":"error","id":"%1","payload":42})").arg(id),
    };
    for (const QString& frame : frames)
        sockets.sendTextToLatest(frame);
    Json change = Json::parse(
        R"({"type":"data","payload":{"data":{"subscribe":{"_id":"asset-1","mutation":"UPDATE","teamId":"t"}}}})");
    change["id"] = id.toStdString();
    sockets.sendToLatest(change);

    ASSERT_TRUE(processEventsUntil([&] { return !changes.empty(); })) << "a good frame after them still arrives";
    EXPECT_EQ(changes[0].mutation(), QStringLiteral("UPDATE"));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(socketLink->isConnected());
    EXPECT_EQ(sockets.connections().size(), 1u) << "the same connection throughout";
    subscription.cancel();
}

TEST(GraphqlWsMessageTest, OnlyAnObjectWithATextTypeIsAMessage)
{
    EXPECT_FALSE(GraphqlWsMessage::decode(QStringLiteral(R"({"type":1})")));
    EXPECT_FALSE(GraphqlWsMessage::decode(QStringLiteral(R"("ka")")));
    EXPECT_FALSE(GraphqlWsMessage::decode(QString(64, u'{')));
    const auto message = GraphqlWsMessage::decode(QStringLiteral(R"({"type":"data","id":7,"payload":{"a":1}})"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, "data");
    EXPECT_EQ(message->id, QStringLiteral("7"));
    EXPECT_EQ(message->payload.dump(), R"({"a":1})");
}

// A refused connection renews the token once and connects again at once with the new one; refused again,
// it waits for its pause, which grows while the refusals go on, and renews no more by itself.
TEST_F(GraphqlWebSocketLinkTest, ARefusedConnectionRenewsItsTokenOnceThenBacksOff)
{
    ASSERT_TRUE(processEventsUntil([&] { return socketLink->isConnected(); }));
    sockets.refusedInits = 1;
    sockets.dropAll();
    ASSERT_TRUE(processEventsUntil([&] { return !socketLink->isConnected(); }));
    time.advanceBy(2000);
    ASSERT_TRUE(waitForMessages(2, "connection_init", 1)) << "refused on the second, renewed for the third";
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_EQ(sockets.received(2, "connection_init")[0]["payload"]["Authorization"], "Bearer fresh-access");
    ASSERT_TRUE(processEventsUntil([&] { return socketLink->isConnected(); }));

    // Refused for good: one renewal per refusal run at most, and pauses of 2, 4, 8 ... 60 s.
    sockets.refusedInits = 1000;
    tokenRequests = 0;
    sockets.dropAll();
    ASSERT_TRUE(processEventsUntil([&] { return !socketLink->isConnected(); }));
    const std::size_t before = sockets.connections().size();
    for (int step = 0; step < 300; ++step) {
        time.advanceBy(2000);
        processEventsUntil([] { return false; }, 10);
    }
    EXPECT_LE(tokenRequests, 1);
    const std::size_t attempts = sockets.connections().size() - before;
    EXPECT_GE(attempts, 10u);
    EXPECT_LE(attempts, 18u) << "2+4+8+16+32+60+60... s: about fifteen attempts in ten minutes, not 300";
}

} // namespace
} // namespace brevalo
