#include "data/remote/graphql_fixture.h"
#include "data/repositories/user_repository_impl.h"
#include "domain/login_use_case.h"
#include "platform/common/null_services.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using testing::ElementsAre;

class FixedDeviceInfo : public DeviceInfoService {
public:
    explicit FixedDeviceInfo(DeviceFacts facts) : facts_(std::move(facts)) {}
    QCoro::Task<std::optional<DeviceFacts>> deviceFacts() override { co_return facts_; }

private:
    DeviceFacts facts_;
};

class UserRepositoryTest : public testing::Test, public test::GraphqlFixture {
protected:
    UserRepositoryTest() { connectSockets(); }

    std::shared_ptr<UserRepositoryImpl>
    repository(std::shared_ptr<DeviceInfoService> device = std::make_shared<NoDeviceInfoService>())
    {
        return std::make_shared<UserRepositoryImpl>(rest, local, settings, api, std::move(device));
    }

    void answerProfileWith(const char* teams)
    {
        profile = QByteArray(R"({"data":{"me":{"_id":"p1","teams":)") + teams + "}}}";
        graphql = [this](const auto&) { return FakeHttpServer::Reply::json(200, profile); };
    }

    QByteArray profile;
};

TEST_F(UserRepositoryTest, TheTeamIsChosenFromTheFreshProfile)
{
    struct Case {
        const char* name;
        std::optional<const char*> stored;
        const char* expectedId;
        const char* expectedName;
    };
    const Case cases[] = {
        {"a stored team still in the profile stays, as its fresh copy", "t2", "t2", "Two (renamed)"},
        {"a stored team no longer in the profile is replaced by the first", "gone", "t1", "One"},
        {"no stored team: the first", std::nullopt, "t1", "One"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        if (c.stored)
            chooseTeam(*c.stored);
        answerProfileWith(R"json([{"_id":"t1","name":"One"},{"_id":"t2","name":"Two (renamed)"}])json");
        const UserInfo info = await(repository()->loadUserInfo());
        const std::optional<Team> team = settings->team.value();
        ASSERT_TRUE(team);
        EXPECT_EQ(team->id(), QString::fromLatin1(c.expectedId));
        EXPECT_EQ(team->name(), QString::fromLatin1(c.expectedName));
        EXPECT_TRUE(info.team().isEmpty()) << "the team field is always filled empty";
        await(local->logout());
    }
}

TEST_F(UserRepositoryTest, LoadingFailsWithoutTeamsOrWithoutAToken)
{
    // No token: fails before any request.
    try {
        await(repository()->loadUserInfo());
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Not authentication");
    }
    EXPECT_TRUE(graphqlRequests().empty());

    signIn();
    chooseTeam("kept");
    answerProfileWith("[]");
    const auto account = repository();
    std::vector<Result<UserInfo>> results;
    rx::SubscriptionBag listening;
    listening += resultOf<UserInfo>([account] { return account->loadUserInfo(); }).listen([&](const auto& result) {
        results.push_back(result);
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return !results.empty(); }));
    ASSERT_FALSE(results.front().isSuccess());
    EXPECT_EQ(results.front().failure()->message(), QStringLiteral("Teams is empty!!"));
    EXPECT_TRUE(results.front().failure()->error().is<NoTeamException>()) << "told apart from the other failures";
    EXPECT_EQ(settings->team.value()->id(), QStringLiteral("kept")) << "nothing is stored";
    std::vector<std::optional<UserInfo>> users;
    listening += local->userInfoStream().listen([&](const auto& user) { users.push_back(user); });
    EXPECT_THAT(users, ElementsAre(std::nullopt));
}

TEST_F(UserRepositoryTest, SignInTurnsTheStateAuthenticatedForEarlyAndLateListeners)
{
    server.setHandler([this](const FakeHttpServer::Request& request) {
        if (request.path.endsWith(u"/oauth/token"))
            return FakeHttpServer::Reply::json(200, test::tokenAnswer);
        return graphql(request);
    });
    const auto users = repository();
    const auto states = users->authenticationStateStream();
    rx::SubscriptionBag listening; // a listening keeps its hot source alive until it is cancelled
    std::vector<bool> early;
    listening += states.listen([&](const AuthenticationState& state) { early.push_back(state.isAuthenticated()); });
    ASSERT_TRUE(test::processEventsUntil([&] { return !early.empty(); }));

    std::vector<Result<VoidParams>> results;
    listening += std::make_shared<LoginUseCase>(users)
                     ->call(LoginParams{QStringLiteral("jane"), QStringLiteral("secret")})
                     .listen([&](const auto& result) { results.push_back(result); });
    ASSERT_TRUE(test::processEventsUntil([&] { return !results.empty(); }));
    EXPECT_TRUE(results.front().isSuccess());
    EXPECT_EQ(await(local->token())->accessToken(), QStringLiteral("fresh-access"));
    EXPECT_THAT(early, ElementsAre(false, true));

    std::vector<bool> late;
    listening += states.listen([&](const AuthenticationState& state) { late.push_back(state.isAuthenticated()); });
    EXPECT_THAT(late, ElementsAre(true));

    // A renewed token is the same kind of state: the views hear nothing.
    await(local->saveToken(test::storedToken("renewed")));
    EXPECT_THAT(early, ElementsAre(false, true));
    EXPECT_TRUE(await(users->authenticationState()).isAuthenticated());

    await(users->logout());
    EXPECT_THAT(early, ElementsAre(false, true, false));
    EXPECT_EQ(server.requests().size(), 1u) << "signing out sends nothing";
}

TEST_F(UserRepositoryTest, TheComputerIsRegisteredWhereItHasADescription)
{
    signIn();
    chooseTeam();
    EXPECT_FALSE(await(repository()->saveDeviceInfo())) << "nothing to register on this platform";
    EXPECT_TRUE(graphqlRequests().empty());

    graphql = [](const auto&) { return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})"); };
    using System = DeviceFacts::System;
    const QString model = QStringLiteral("MacBookPro18,3");
    struct Case {
        DeviceFacts facts;
        const char* payload;
    };
    const Case cases[] = {
        // Windows carries the identifier alone, even where more is known.
        {{System::Windows, QStringLiteral("machine-guid"), QStringLiteral("10"), model},
         R"({"UUID":"machine-guid","localAppVersion":"1.0.0","os":"windows"})"},
        {{System::Macos, QStringLiteral("platform-uuid"), QStringLiteral("14.2.1"), model},
         R"({"UUID":"platform-uuid","localAppVersion":"1.0.0","os":"macOs","osVersion":"14.2.1","model":"MacBookPro18,3"})"},
        // An identifier that cannot be read is left out, never sent as "".
        {{System::Macos, std::nullopt, QStringLiteral("14.2.1"), model},
         R"({"localAppVersion":"1.0.0","os":"macOs","osVersion":"14.2.1","model":"MacBookPro18,3"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_TRUE(await(repository(std::make_shared<FixedDeviceInfo>(c.facts))->saveDeviceInfo()));
        const Json body = Json::parse(graphqlRequests().back().body.toStdString());
        EXPECT_EQ(body["variables"]["nPayload"].dump(), c.payload);
    }
}

} // namespace
} // namespace brevalo
