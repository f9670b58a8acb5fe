// Runs twice under ctest, with the real credential store: once on a private session bus that has no
// Secret Service, and once without any session bus (kiosk and signage PCs with a minimal session).
#include "data/local/keychain_secret_store.h"
#include "data/remote/graphql_fixture.h"
#include "support/collected.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using test::storedToken;

class DesktopWithoutCredentialStoreTest : public testing::Test, public test::GraphqlFixture {
protected:
    DesktopWithoutCredentialStoreTest()
        : GraphqlFixture(std::make_shared<KeychainSecretStore>(QStringLiteral("com.brevalo.controller.test")))
    {
        connectSockets();
    }
};

TEST_F(DesktopWithoutCredentialStoreTest, SignInAndSignOutWork)
{
    signIn(storedToken(), 0);
    chooseTeam();
    EXPECT_EQ(await(local->token()), storedToken());
    test::Collected<std::optional<Token>> tokens(local->tokenStream());
    ASSERT_TRUE(test::processEventsUntil([&] { return !tokens.values.empty(); }));

    await(local->logout());
    EXPECT_EQ(await(local->token()), std::nullopt);
    EXPECT_EQ(await(local->tokenTime()), std::nullopt);
    EXPECT_EQ(settings->team.value(), std::nullopt);
    EXPECT_EQ(tokens.values.back(), std::nullopt) << "followers are told";
    EXPECT_EQ(await(test::LocalStores(temporary.open(), secrets).local->token()), std::nullopt);
}

TEST_F(DesktopWithoutCredentialStoreTest, ARefusedRenewalSignsOutAndClosesTheSocketForGood)
{
    signIn(storedToken(), 0);
    chooseTeam();
    ASSERT_TRUE(test::processEventsUntil([&] { return sockets.openConnections() == 1; }));

    file->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch() - 4000 * 1000);
    tokenEndpoint = [] { return FakeHttpServer::Reply::json(401, R"({"error":"invalid_token"})"); };
    EXPECT_THROW(await(api->getAssets(20, std::nullopt, QueryAsset::create([](auto&) {}))), RemoteDataSourceException);
    EXPECT_EQ(await(local->token()), std::nullopt);
    EXPECT_EQ(settings->team.value(), std::nullopt);
    EXPECT_TRUE(test::processEventsUntil([&] { return sockets.openConnections() == 0; }));

    // Signed out for good: later calls send no further refused renewals, and the socket stays closed.
    EXPECT_THROW(await(api->getAssets(20, std::nullopt, QueryAsset::create([](auto&) {}))), RemoteDataSourceException);
    EXPECT_EQ(tokenRequests, 1);
    time.advanceBy(10000);
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(sockets.connections().size(), 1u);
}

} // namespace
} // namespace brevalo
