#include "data/models/asset_capture_param.h"
#include "data/remote/graphql_fixture.h"
#include "data/repositories/asset_repository_impl.h"
#include "support/collected.h"

#include <gtest/gtest.h>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using test::processEventsUntil;

Asset asset(const char* id, qint64 minutes = 5)
{
    return Asset::create([&](Asset::Builder& b) {
        b.id = QString::fromLatin1(id);
        b.snapshotDuration = minutes;
    });
}

class AssetRepositoryTest : public testing::Test, public test::GraphqlFixture {
protected:
    AssetRepositoryTest()
    {
        signIn(test::storedToken(), 0);
        chooseTeam();
        connectSockets();
        repository = std::make_shared<AssetRepositoryImpl>(local, settings, api, rest);
    }

    std::shared_ptr<AssetRepositoryImpl> repository;
};

TEST(AssetCaptureParamTest, SelectionChangesFollowTheStateTable)
{
    using Param = AssetCaptureParam;
    struct Case {
        const char* name;
        std::optional<AssetCapture> before;
        Param::Change change;
        // The kind's number in the stored form of a change.
        int type;
        std::optional<AssetCapture> after;
    };
    const Case cases[] = {
        {"chosen on an empty store runs", std::nullopt, Param::AssetChosen{asset("a1")}, 1,
         AssetCapture::fromProperties(asset("a1"), false)},
        {"chosen while paused clears the pause", AssetCapture::fromProperties(asset("a1"), true),
         Param::AssetChosen{asset("a2")}, 1, AssetCapture::fromProperties(asset("a2"), false)},
        {"a service change keeps the pause", AssetCapture::fromProperties(asset("a1"), true),
         Param::AssetChanged{asset("a1", 9)}, 0, AssetCapture::fromProperties(asset("a1", 9), true)},
        {"a service change on an empty store runs", std::nullopt, Param::AssetChanged{asset("a1")}, 0,
         AssetCapture::fromProperties(asset("a1"), false)},
        {"pause on an empty store", std::nullopt, Param::PauseChanged{true}, 2,
         AssetCapture::fromProperties(std::nullopt, true)},
        {"resume keeps the asset", AssetCapture::fromProperties(asset("a1"), true), Param::PauseChanged{false}, 2,
         AssetCapture::fromProperties(asset("a1"), false)},
        {"no value writes the same again", AssetCapture::fromProperties(asset("a1"), true), Param::AssetChanged{}, 0,
         AssetCapture::fromProperties(asset("a1"), true)},
        {"stop removes the selection", AssetCapture::fromProperties(asset("a1"), false), Param::Stopped{}, 3,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Param{c.change}.type(), c.type);
        EXPECT_EQ(Param{c.change}.applyTo(c.before), c.after);
    }
}

TEST_F(AssetRepositoryTest, TheSelectionStreamStartsWithTheServicesSettings)
{
    settings->selection.set(AssetCapture::fromProperties(asset("a1", 5), true));
    graphql = [](const auto&) {
        return FakeHttpServer::Reply::json(
            200, R"({"data":{"assets":{"page":{"edges":[{"node":{"_id":"a1","snapshotDuration":10}}]}}}})");
    };
    {
        test::Collected<std::optional<AssetCapture>> selection(repository->assetCaptureStream());
        ASSERT_TRUE(processEventsUntil([&] { return !selection.values.empty(); }));
        EXPECT_EQ(selection.values.front(), AssetCapture::fromProperties(asset("a1", 10), true));
    }
    // The service unreachable: the stored selection as it is.
    graphql = [](const auto&) { return FakeHttpServer::Reply::json(500, R"({"errors":[{"message":"down"}]})"); };
    {
        test::Collected<std::optional<AssetCapture>> selection(repository->assetCaptureStream());
        ASSERT_TRUE(processEventsUntil([&] { return !selection.values.empty(); }));
        EXPECT_EQ(selection.values.front(), AssetCapture::fromProperties(asset("a1", 10), true));
    }
    // Another asset chosen while the service answered for the old one stays chosen.
    graphql = [](const auto&) {
        return FakeHttpServer::Reply::json(
            200, R"({"data":{"assets":{"page":{"edges":[{"node":{"_id":"a1","snapshotDuration":20}}]}}}})");
    };
    test::Collected<std::optional<AssetCapture>> selection(repository->assetCaptureStream());
    settings->selection.set(AssetCapture::fromProperties(asset("a2"), false));
    ASSERT_TRUE(processEventsUntil([&] { return !selection.values.empty(); }));
    EXPECT_EQ(selection.values.front(), AssetCapture::fromProperties(asset("a2"), false));
}

TEST_F(AssetRepositoryTest, LiveChangesWaitForAUserAndFollowTheToken)
{
    std::vector<std::optional<AssetSubscription>> changes;
    auto subscription =
        repository->subscribeAsset(QStringLiteral("a1")).listen([&](const std::optional<AssetSubscription>& change) {
            changes.push_back(change);
        });
    const auto starts = [&] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < sockets.connections().size(); ++i)
            count += sockets.received(i, "start").size();
        return count;
    };
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(starts(), 0u) << "no user information yet";

    await(local->saveUserInfo(UserInfo::create([](UserInfo::Builder& b) { b.profile->id = QStringLiteral("p1"); })));
    ASSERT_TRUE(processEventsUntil([&] { return starts() == 1; }));
    const std::string id = sockets.received(sockets.connections().size() - 1, "start")[0]["id"];

    graphql = [](const auto&) {
        return FakeHttpServer::Reply::json(200, R"({"data":{"assets":{"page":{"edges":[{"node":{"_id":"a1"}}]}}}})");
    };
    for (const char* mutation : {"DELETE", "UPDATE", "CREATE"}) {
        Json message = Json::parse(R"({"type":"data","payload":{"data":{"subscribe":{"_id":"a1"}}}})");
        message["id"] = id;
        message["payload"]["data"]["subscribe"]["mutation"] = mutation;
        const std::size_t before = changes.size();
        sockets.sendToLatest(message);
        ASSERT_TRUE(processEventsUntil([&] { return changes.size() > before; })) << mutation;
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], AssetSubscription::deleted());
    EXPECT_EQ(changes[1],
              AssetSubscription::updated(Asset::create([](Asset::Builder& b) { b.id = QStringLiteral("a1"); })));
    EXPECT_EQ(changes[2], std::nullopt);
    EXPECT_EQ(graphqlRequests().size(), 1u) << "only the update reads the asset";

    // A renewed token: the subscription is opened again.
    signIn(test::storedToken("renewed-access"), 0);
    EXPECT_TRUE(processEventsUntil([&] { return starts() == 2; }));
    subscription.cancel();
}

} // namespace
} // namespace brevalo
