#include "data/exceptions/exceptions.h"
#include "support/unwritable_folder.h"
#include "ui/login/login_bloc.h"
#include "ui/view_fixture.h"

#include <QUrlQuery>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::FakeHttpServer;

class LoginBlocTest : public testing::Test, public test::ViewFixture {
protected:
    LoginBlocTest()
    {
        bloc->start(std::make_shared<LoginUseCase>(users));
        subscriptions += bloc->messageStream().listen([this](const LoginState& state) { messages.push_back(state); });
        subscriptions += bloc->isLoadingStream().listen([this](bool value) { loading.push_back(value); });
    }

    int signInRequests() const { return tokenRequestsWith("grant_type=password"); }

    // Edits both fields with valid values and presses once; waits for the outcome.
    LoginState signInOnce()
    {
        const std::size_t before = messages.size();
        bloc->emailChanged(QStringLiteral("ada"));
        bloc->passwordChanged(QStringLiteral("secret-1"));
        bloc->submitLogin();
        if (!test::processEventsUntil([&] { return messages.size() > before; }, 15000))
            throw std::runtime_error("no outcome");
        return messages.back();
    }

    std::unique_ptr<LoginBloc> bloc = std::make_unique<LoginBloc>();
    std::vector<LoginState> messages;
    std::vector<bool> loading;
    rx::SubscriptionBag subscriptions;
};

TEST_F(LoginBlocTest, TheFieldRulesAsTheUserTypes)
{
    std::vector<bool> emailErrors;
    std::vector<bool> passwordErrors;
    subscriptions += bloc->emailErrorStream().listen(
        [&](const std::optional<InvalidEmail>& error) { emailErrors.push_back(error.has_value()); });
    subscriptions += bloc->passwordErrorStream().listen(
        [&](const std::optional<InvalidPassword>& error) { passwordErrors.push_back(error.has_value()); });

    // Nothing is said before the first change.
    EXPECT_TRUE(emailErrors.empty());
    EXPECT_TRUE(passwordErrors.empty());

    for (const char* text : {"   ", " \t", "a", " ada ", ""})
        bloc->emailChanged(QString::fromLatin1(text));
    EXPECT_THAT(emailErrors, testing::ElementsAre(true, false, true))
        << "spaces only are empty once trimmed; repeats of a verdict are dropped";

    for (const char* text : {"12345", "123456", "      ", "1234"})
        bloc->passwordChanged(QString::fromLatin1(text));
    EXPECT_THAT(passwordErrors, testing::ElementsAre(true, false, true))
        << "six characters are enough, spaces count as typed";
}

TEST_F(LoginBlocTest, APressCountsOnlyOnceBothFieldsWereEditedAndAreValid)
{
    bloc->submitLogin();
    bloc->emailChanged(QStringLiteral("ada"));
    bloc->submitLogin();
    bloc->passwordChanged(QStringLiteral("12345"));
    bloc->submitLogin();
    bloc->emailChanged(QStringLiteral("  "));
    bloc->passwordChanged(QStringLiteral("123456"));
    bloc->submitLogin();
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(signInRequests(), 0);
    EXPECT_TRUE(messages.empty());

    EXPECT_TRUE(signInOnce().isSuccess());
    EXPECT_EQ(signInRequests(), 1);
}

TEST_F(LoginBlocTest, TwoQuickPressesSendOneRequestAndTheLoaderFollowsIt)
{
    bool release = false;
    tokenEndpoint = [&] {
        auto reply = FakeHttpServer::Reply::json(200, test::tokenAnswer);
        reply.heldUntil = [&] { return release; };
        return reply;
    };
    bloc->emailChanged(QStringLiteral("ada"));
    bloc->passwordChanged(QStringLiteral("secret-1"));
    bloc->submitLogin();
    bloc->submitLogin();
    ASSERT_TRUE(test::processEventsUntil([&] { return signInRequests() == 1; }));
    bloc->submitLogin();
    EXPECT_THAT(loading, testing::ElementsAre(false, true));

    release = true;
    ASSERT_TRUE(test::processEventsUntil([&] { return !messages.empty(); }));
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(signInRequests(), 1);
    EXPECT_EQ(messages.size(), 1U);
    EXPECT_TRUE(messages.front().isSuccess());
    EXPECT_THAT(loading, testing::ElementsAre(false, true, false));
}

TEST_F(LoginBlocTest, TheTrimmedUserNameAndTheUntouchedPasswordReachTheTokenEndpoint)
{
    bloc->emailChanged(QStringLiteral("  ada@example.com \t"));
    bloc->passwordChanged(QStringLiteral(" pa ss%&= "));
    bloc->submitLogin();
    ASSERT_TRUE(test::processEventsUntil([&] { return !messages.empty(); }));

    const QUrlQuery form(QString::fromUtf8(server.requests().back().body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("ada@example.com"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral(" pa ss%&= "));
}

// What a person reads for each way a sign-in fails.
TEST_F(LoginBlocTest, EachFailureEndsInItsErrorText)
{
    const QString wrong = QStringLiteral("Wrong email or password");
    const QString failed = QStringLiteral("Login failed");
    struct Case {
        const char* name;
        std::function<FakeHttpServer::Reply()> answer;
        QString expected;
    };
    auto silent = [] {
        FakeHttpServer::Reply reply;
        reply.silent = true;
        return reply;
    };
    auto reset = [] {
        FakeHttpServer::Reply reply;
        reply.reset = true;
        return reply;
    };
    const Case cases[] = {
        {"400 with an OAuth error body",
         [] { return FakeHttpServer::Reply::json(400, R"({"error":"invalid_grant","error_description":"Bad"})"); },
         wrong},
        {"401 without a body", [] { return FakeHttpServer::Reply::text(401, ""); }, wrong},
        {"500", [] { return FakeHttpServer::Reply::text(500, "oops"); }, wrong},
        {"a connection reset", reset, failed},
        {"an answer that is not a token", [] { return FakeHttpServer::Reply::json(200, "{}"); }, failed},
        {"no answer: the time-out", silent, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tokenEndpoint = c.answer;
        const std::size_t before = messages.size();
        const int requestsBefore = signInRequests();
        bloc->emailChanged(QStringLiteral("ada") + QString::number(before));
        bloc->passwordChanged(QStringLiteral("secret-1"));
        bloc->submitLogin();
        ASSERT_TRUE(test::processEventsUntil([&] { return signInRequests() > requestsBefore; }));
        // Only the time-out case is still waiting; the others have ended or end soon.
        test::processEventsUntil([&] { return messages.size() > before; }, 500);
        if (messages.size() == before)
            time.advanceBy(120000);
        ASSERT_TRUE(test::processEventsUntil([&] { return messages.size() > before; }));
        const LoginState& state = messages.back();
        ASSERT_FALSE(state.isSuccess());
        EXPECT_EQ(LoginBloc::messageText(state), c.expected);
        EXPECT_EQ(state.error()->error().is<WrongUserOrPassword>(), c.expected == wrong);
        EXPECT_FALSE(loading.back()) << "the loader goes whatever the result";
    }
}

TEST_F(LoginBlocTest, ATokenThatCannotBeStoredIsAFailedSignIn)
{
    // Neither the credential store nor the preferences folder takes the token.
    auto store = std::dynamic_pointer_cast<test::InMemorySecretStore>(secrets);
    ASSERT_TRUE(store);
    store->mode = test::InMemorySecretStore::Mode::Unavailable;
    test::UnwritableFolder unwritable(temporary.folder);

    const LoginState state = signInOnce();
    ASSERT_FALSE(state.isSuccess());
    EXPECT_EQ(LoginBloc::messageText(state), QStringLiteral("Login failed"));
    EXPECT_FALSE(state.error()->error().is<WrongUserOrPassword>());

    unwritable.restore();
    EXPECT_TRUE(signInOnce().isSuccess()) << "the same form signs in once the folder is back";
}

TEST_F(LoginBlocTest, TheShownPasswordStartsHiddenAndReplaysItsLatestValue)
{
    std::vector<bool> early;
    subscriptions += bloc->isShowPasswordStream().listen([&](bool shown) { early.push_back(shown); });
    bloc->showHidePassword(true);
    std::vector<bool> late;
    subscriptions += bloc->isShowPasswordStream().listen([&](bool shown) { late.push_back(shown); });
    EXPECT_THAT(early, testing::ElementsAre(false, true));
    EXPECT_THAT(late, testing::ElementsAre(true));
}

} // namespace
} // namespace brevalo
