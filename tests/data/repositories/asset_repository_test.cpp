#include "data/remote/graphql_fixture.h"
#include "data/repositories/asset_repository_impl.h"
#include "domain/save_asset_capture_use_case.h"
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
        repository = std::make_shared<AssetRepositoryImpl>(local, api, rest);
    }

    Result<VoidParams> save(int type, std::any data = {})
    {
        const auto useCase = std::make_shared<SaveAssetCaptureUseCase>(repository);
        return test::firstValue(useCase->call(AssetCaptureParam{type, std::move(data)}));
    }

    std::shared_ptr<AssetRepositoryImpl> repository;
};

TEST_F(AssetRepositoryTest, SelectionChangesFollowTheStateTable)
{
    struct Case {
        const char* name;
        std::optional<AssetCapture> before;
        int type;
        std::any data;
        std::optional<AssetCapture> after;
    };
    const Case cases[] = {
        {"chosen on an empty store runs", std::nullopt, 1, asset("a1"),
         AssetCapture::fromProperties(asset("a1"), false)},
        {"chosen while paused clears the pause", AssetCapture::fromProperties(asset("a1"), true), 1, asset("a2"),
         AssetCapture::fromProperties(asset("a2"), false)},
        {"a service change keeps the pause", AssetCapture::fromProperties(asset("a1"), true), 0, asset("a1", 9),
         AssetCapture::fromProperties(asset("a1", 9), true)},
        {"a service change on an empty store runs", std::nullopt, 0, asset("a1"),
         AssetCapture::fromProperties(asset("a1"), false)},
        {"pause on an empty store", std::nullopt, 2, true, AssetCapture::fromProperties(std::nullopt, true)},
        {"resume keeps the asset", AssetCapture::fromProperties(asset("a1"), true), 2, false,
         AssetCapture::fromProperties(asset("a1"), false)},
        {"no data writes the same again", AssetCapture::fromProperties(asset("a1"), true), 0, std::any(),
         AssetCapture::fromProperties(asset("a1"), true)},
        {"stop removes the selection", AssetCapture::fromProperties(asset("a1"), false), 3, std::any(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        await(local->saveAssetCapture(c.before));
        test::Collected<std::optional<AssetCapture>> followers(local->assetCaptureStream());
        EXPECT_TRUE(save(c.type, c.data).isSuccess());
        EXPECT_EQ(await(repository->assetCapture()), c.after);
        ASSERT_EQ(followers.values.size(), 2u) << "every change is delivered, equal or not";
        EXPECT_EQ(followers.values.back(), c.after);
    }
}

TEST_F(AssetRepositoryTest, UnknownTypesAndWrongDataStoreNothing)
{
    const AssetCapture stored = AssetCapture::fromProperties(asset("a1"), true);
    await(local->saveAssetCapture(stored));
    const Result<VoidParams> unknown = save(4);
    ASSERT_TRUE(unknown.failure());
    EXPECT_TRUE(unknown.failure()->message().contains(QStringLiteral("not support type 4")));
    EXPECT_TRUE(save(1, true).failure()) << "a pause value where an asset belongs";
    EXPECT_TRUE(save(2, asset("a2")).failure()) << "an asset where a pause value belongs";
    EXPECT_EQ(await(repository->assetCapture()), stored);
}

TEST_F(AssetRepositoryTest, TheSelectionStreamStartsWithTheServicesSettings)
{
    await(local->saveAssetCapture(AssetCapture::fromProperties(asset("a1", 5), true)));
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
    test::Collected<std::optional<AssetCapture>> selection(repository->assetCaptureStream());
    ASSERT_TRUE(processEventsUntil([&] { return !selection.values.empty(); }));
    EXPECT_EQ(selection.values.front(), AssetCapture::fromProperties(asset("a1", 10), true));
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
