#include "data/remote/remote_fixture.h"
#include "data/remote/restapi/rest_api_helper.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using testing::HasSubstr;

class RestApiServiceTest : public testing::Test, public test::RemoteFixture {
protected:
    // Starts a sign-in and moves virtual time on by stepMs up to `steps` times, letting the answer's bytes
    // arrive in between; true when it failed with a time-out whose text holds `expected`.
    bool signInTimesOut(qint64 stepMs, int steps, const std::string& expected)
    {
        bool failedWithTimeout = false;
        service.requestToken(TokenRequest::password(QStringLiteral("u"), QStringLiteral("p")))
            .then([] {},
                  [&](const std::exception& error) {
                      failedWithTimeout = dynamic_cast<const TimeoutException*>(&error) != nullptr;
                      EXPECT_THAT(std::string(error.what()), HasSubstr(expected));
                  });
        if (!test::processEventsUntil([&] { return !server.requests().empty(); }))
            return false;
        for (int step = 0; step < steps && !failedWithTimeout; ++step) {
            test::processEventsUntil([] { return false; }, 40);
            time.advanceBy(stepMs);
        }
        return test::processEventsUntil([&] { return failedWithTimeout; });
    }
};

TEST_F(RestApiServiceTest, SignInSendsTheFormAndBasicAuthorization)
{
    server.setHandler([](const auto&) { return FakeHttpServer::Reply::json(200, test::tokenAnswer); });
    const Token token =
        await(service.requestToken(TokenRequest::password(QStringLiteral("jane doe&co"), QStringLiteral("p@ss word"))));
    EXPECT_EQ(token.accessToken(), QStringLiteral("fresh-access"));

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, QStringLiteral("/app/oauth/token"));
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
    EXPECT_EQ(request.header("Authorization"),
              "Basic " + QByteArray("brevalo-client-17:s3cr3t_s3cr3t-s3cr3t_s3cr3t-s3cr3t_s3cr3t-x").toBase64());
    EXPECT_EQ(request.body, "grant_type=password&username=jane%20doe%26co&password=p%40ss%20word");

    // Nothing secret in the log.
    const QString log = this->log.join(u'\n');
    EXPECT_THAT(log.toStdString(), HasSubstr("username=jane doe&co"));
    for (const char* secret : {"p@ss", "s3cr3t", "fresh-access", "fresh-refresh", "YnJldmFsby1jbGllbnQ"})
        EXPECT_THAT(log.toStdString(), testing::Not(HasSubstr(secret))) << secret;
}

TEST_F(RestApiServiceTest, RenewalSendsTheRefreshTokenAndKeepsItOutOfTheLog)
{
    server.setHandler([](const auto&) { return FakeHttpServer::Reply::json(200, test::tokenAnswer); });
    await(service.requestToken(TokenRequest::renewal(QStringLiteral("old-refresh"))));
    EXPECT_EQ(server.requests().front().body, "grant_type=refresh_token&refresh_token=old-refresh");
    EXPECT_THAT(log.join(u'\n').toStdString(), testing::Not(HasSubstr("old-refresh")));
}

TEST_F(RestApiServiceTest, FailuresArriveAsTheirRemoteKinds)
{
    struct Case {
        const char* name;
        FakeHttpServer::Reply reply;
        std::string type;
        std::string text;
        std::optional<qint64> status;
        std::optional<QString> bodyError;
    };
    const Case cases[] = {
        {"a token answer as text decodes like JSON",
         FakeHttpServer::Reply::text(200, test::tokenAnswer),
         "",
         "",
         {},
         {}},
        {"a token answer without expires_at",
         FakeHttpServer::Reply::json(200, R"({"access_token":"a","token_type":"b","expires_in":1,"refresh_token":"r",)"
                                          R"("refresh_token_expires_in":2,"refresh_token_expires_at":"x"})"),
         "RemoteDataSourceException",
         "RemoteDataSourceException{message=RemoteDataSourceException{message=Deserialize response json data "
         "exception}}",
         {},
         {}},
        {"401 with an error body", FakeHttpServer::Reply::json(401, R"({"status":401,"error":"invalid_grant"})"),
         "ResponseException", "RemoteDataSourceResponseException{statusCode=401, message=Http status error [401]}", 401,
         QStringLiteral("invalid_grant")},
        {"401 without a body", FakeHttpServer::Reply::json(401, ""), "ResponseException", "", 401, {}},
        {"400 whose body is not JSON keeps its status",
         FakeHttpServer::Reply::text(400, "<html>bad</html>"),
         "ResponseException",
         "",
         400,
         {}},
        // The error body's decoding failure replaces the failure being mapped.
        {"an error body of the wrong shape",
         FakeHttpServer::Reply::json(500, R"({"status":"500"})"),
         "RecordError",
         "",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const auto&) { return c.reply; });
        try {
            await(service.requestToken(TokenRequest::password(QStringLiteral("u"), QStringLiteral("p"))));
            EXPECT_EQ(c.type, "") << "expected a failure";
        } catch (const RemoteDataSourceException& error) {
            EXPECT_EQ(error.typeName().toStdString(), c.type);
            // Only the endpoint's answer of 400 or 401 refuses the grant; the rest may pass at the next try.
            EXPECT_EQ(TokenRequest::refusedBy(error), c.status == 400 || c.status == 401);
            if (!c.text.empty()) {
                EXPECT_EQ(error.toText().toStdString(), c.text);
            }
            if (const auto* response = dynamic_cast<const ResponseException*>(&error)) {
                EXPECT_EQ(response->statusCode(), c.status);
                EXPECT_EQ(response->errorResponse() ? response->errorResponse()->error() : std::nullopt, c.bodyError);
            }
        } catch (const RecordError&) {
            EXPECT_EQ(c.type, "RecordError");
        }
    }
}

TEST_F(RestApiServiceTest, AnUnreachableServerAndASilentOneFailAsTheirKinds)
{
    // A port nobody listens on: refused.
    const auto refused = std::make_shared<HttpClient>(
        QStringLiteral("refused"), QUrl(QStringLiteral("http://127.0.0.1:1/")), network, logger, time);
    RestApiService unreachable(refused, upload, ClientCredentials(QStringLiteral("i"), QStringLiteral("s")));
    try {
        await(unreachable.requestToken(TokenRequest::password(QStringLiteral("u"), QStringLiteral("p"))));
        FAIL();
    } catch (const RemoteDataSourceException& error) {
        EXPECT_EQ(error.typeName(), QStringLiteral("RemoteDataSourceException"));
    }

    // Accepted but never answered: the transfer time-out ends it.
    server.setHandler([](const auto&) {
        FakeHttpServer::Reply silent;
        silent.silent = true;
        return silent;
    });
    EXPECT_TRUE(
        signInTimesOut(60000, 1, "RemoteDataSourceTimeoutException{message=Receiving data timed out [60000ms]"));
}

// Answers that a hostile or broken service may send: each fails its call as a failure of the program's
// own kind, with no crash and no unbounded wait or allocation.
TEST_F(RestApiServiceTest, HostileAnswersFailTheCall)
{
    struct Case {
        const char* name;
        FakeHttpServer::Reply reply;
        std::string failure;
    };
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray wide = "{" + [] {
        QByteArray members;
        for (int i = 0; i < 5000; ++i)
            members += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":1";
        return members;
    }() + "}";
    FakeHttpServer::Reply huge = FakeHttpServer::Reply::json(200, QByteArray(5 * 1024 * 1024, ' '));
    const Case cases[] = {
        {"nested 100,000 deep, as JSON", FakeHttpServer::Reply::json(200, deep), "RemoteDataSourceException"},
        {"nested 100,000 deep, as text", FakeHttpServer::Reply::text(200, deep), "RemoteDataSourceException"},
        {"nested 100,000 deep in an error", FakeHttpServer::Reply::json(400, deep), "ResponseException"},
        {"an object of 5,000 members", FakeHttpServer::Reply::json(200, wide), "RemoteDataSourceException"},
        {"5 MiB", huge, "RemoteDataSourceException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const auto&) { return c.reply; });
        try {
            awaitLong(service.requestToken(TokenRequest::password(QStringLiteral("u"), QStringLiteral("p"))));
            FAIL();
        } catch (const RemoteDataSourceException& error) {
            EXPECT_EQ(error.typeName().toStdString(), c.failure);
        }
    }
}

// An answer that trickles in a byte at a time keeps the transfer time-out at bay, not the total one.
TEST_F(RestApiServiceTest, ATrickledAnswerEndsAtTheTotalDeadline)
{
    server.setHandler([](const auto&) {
        FakeHttpServer::Reply slow = FakeHttpServer::Reply::json(200, test::tokenAnswer);
        slow.trickleMs = 20;
        return slow;
    });
    EXPECT_TRUE(signInTimesOut(10000, 12, "[120000ms]"));
}

// A connection reset before the answer, or an answer that breaks off after its status line, reaches the
// caller as a network failure; and the request is never sent a second time behind its back (Qt's own
// HTTP layer would re-send it on a reset), so neither a refresh token nor a capture is spent twice.
TEST_F(RestApiServiceTest, AResetOrABrokenAnswerIsSentOnceAndFailsAsTheNetwork)
{
    QTemporaryDir folder;
    const QString capture = folder.filePath(QStringLiteral("a1_Screenshot-1.png"));
    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200000, 'p'));
    file.close();

    struct Call {
        const char* name;
        std::function<QCoro::Task<>()> run;
        QByteArray answer;
    };
    const Call calls[] = {
        {"sign-in",
         [&]() -> QCoro::Task<> {
             co_await service.requestToken(TokenRequest::password(QStringLiteral("u"), QStringLiteral("p")));
         },
         test::tokenAnswer},
        {"renewal",
         [&]() -> QCoro::Task<> { co_await service.requestToken(TokenRequest::renewal(QStringLiteral("r"))); },
         test::tokenAnswer},
        {"upload",
         [&]() -> QCoro::Task<> {
             co_await service.uploadFile(capture, QStringLiteral("a1_Screenshot-1.png"),
                                         UploadOptions::fromJson(Json::parse(R"({"params":{}})")));
         },
         R"({"http_code":200,"assembly_id":"as-1","ok":"ASSEMBLY_UPLOADING"})"},
    };
    struct Fault {
        const char* name;
        std::function<void(FakeHttpServer::Reply&)> apply;
    };
    const Fault faults[] = {
        {"reset before the answer", [](FakeHttpServer::Reply& reply) { reply.reset = true; }},
        {"answer cut after 5 bytes", [](FakeHttpServer::Reply& reply) { reply.cutAfter = 5; }},
    };
    for (const Call& call : calls)
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(call.name) + ", " + fault.name);
            const std::size_t before = server.requests().size();
            server.setHandler([&, first = true](const auto&) mutable {
                FakeHttpServer::Reply reply = FakeHttpServer::Reply::json(200, call.answer);
                if (std::exchange(first, false))
                    fault.apply(reply);
                return reply;
            });
            try {
                await(call.run());
                ADD_FAILURE() << "the call must fail";
            } catch (const RemoteDataSourceException& error) {
                EXPECT_EQ(error.typeName(), QStringLiteral("RemoteDataSourceException"));
            }
            // Time for a second copy to arrive, if one were sent.
            test::processEventsUntil([] { return false; }, 300);
            EXPECT_EQ(server.requests().size(), before + 1);
        }
}

TEST(HttpLoggerTest, MasksCredentialsInEveryForm)
{
    EXPECT_EQ(HttpLogger::describeForm("grant_type=password&username=jane&password=p%40ss"),
              QStringLiteral("grant_type=password&username=jane&password=***"));
    EXPECT_EQ(HttpLogger::describeJson(R"({"access_token":"a","nested":{"refresh_token":"r"},"ok":1})"),
              QStringLiteral(R"({"access_token":"***","nested":{"refresh_token":"***"},"ok":1})"));
    EXPECT_EQ(HttpLogger::maskedHeaders({{"Authorization", "Bearer abc"}, {"Accept", "*/*"}}),
              QStringLiteral("{Authorization: ***, Accept: */*}"));
    EXPECT_EQ(HttpLogger::describeJson(QByteArray(1000, '\x89')), QStringLiteral("<1000 bytes>"));
}

} // namespace
} // namespace brevalo
