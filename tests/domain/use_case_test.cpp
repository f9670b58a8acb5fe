#include "domain/use_case_callable.h"
#include "support/await.h"
#include "support/stream_recorder.h"
#include "utils/streams/virtual_scheduler.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using testing::ElementsAre;

// Fails or succeeds as its input says, after a virtual wait or before any.
class ScriptedUseCase : public UseCaseCallable<QString, int> {
public:
    explicit ScriptedUseCase(rx::Scheduler& time) : time_(time) {}

    QCoro::Task<int> execute(QString input) override
    {
        if (input == u"throw at once")
            throw std::invalid_argument("bad input");
        co_await time_.sleep(10);
        if (input == u"remote")
            throw ResponseException(QStringLiteral("Unauthorized"), {}, 401);
        if (input == u"local")
            throw LocalDataSourceException(QStringLiteral("Cannot save team"));
        co_return int(input.size());
    }

private:
    rx::Scheduler& time_;
};

class NothingUseCase : public UseCaseCallable<VoidParams, void> {
public:
    QCoro::Task<> execute(VoidParams) override { co_return; }
};

TEST(UseCaseTest, CallYieldsExactlyOneResultThenEnds)
{
    const auto text = [](const Result<int>& result) -> QString {
        if (result.isSuccess())
            return QStringLiteral("success ") + QString::number(*result.success()->result());
        return QStringLiteral("failure ") + result.failure()->message();
    };
    struct Case {
        const char* input;
        QStringList events;
    };
    const Case cases[] = {
        {"four", {QStringLiteral("10:success 4"), QStringLiteral("10:done")}},
        {"throw at once", {QStringLiteral("0:failure bad input"), QStringLiteral("0:done")}},
        {"remote", {QStringLiteral("10:failure Unauthorized"), QStringLiteral("10:done")}},
        {"local", {QStringLiteral("10:failure Cannot save team"), QStringLiteral("10:done")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        rx::VirtualScheduler time;
        const auto useCase = std::make_shared<ScriptedUseCase>(time);
        const auto stream = useCase->call(QString::fromLatin1(c.input));
        EXPECT_EQ(time.pending(), 0u) << "nothing runs before the stream is listened to";
        test::StreamRecorder<Result<int>> recorder(stream, time, text);
        time.advanceBy(100);
        EXPECT_EQ(recorder.events, c.events);
    }
}

TEST(UseCaseTest, ErrorsBecomeFailuresCarryingTheirCause)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString message;
    };
    const Case cases[] = {
        {"remote failure: its own message", std::make_exception_ptr(TimeoutException(QStringLiteral("too slow"))),
         QStringLiteral("too slow")},
        {"local failure: its own message",
         std::make_exception_ptr(LocalDataSourceException(QStringLiteral("Cannot save team"))),
         QStringLiteral("Cannot save team")},
        {"any other failure: its whole text form", std::make_exception_ptr(CaptureScreenFailedException()),
         QStringLiteral("Instance of 'CaptureScreenFailedException'")},
        {"a library's error: its text", std::make_exception_ptr(std::invalid_argument("format error")),
         QStringLiteral("format error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<int> result = UseCase<QString, int>::errorToResult(c.error);
        ASSERT_FALSE(result.isSuccess());
        EXPECT_EQ(result.failure()->message(), c.message);
        EXPECT_FALSE(result.failure()->error().isNull());
    }
    const auto timeout = UseCase<QString, int>::errorToResult(std::make_exception_ptr(TimeoutException()));
    EXPECT_NE(timeout.failure()->error().as<TimeoutException>(), nullptr);
}

TEST(UseCaseTest, ResultEqualityAndNothingResults)
{
    EXPECT_NE(Result<int>(Success<int>(1)), Result<int>(Failure(QStringLiteral("1"))));
    EXPECT_EQ(Result<int>(Success<int>(1)), Result<int>(Success<int>(1)));
    EXPECT_NE(Result<int>(Failure(QStringLiteral("m"), ErrorValue::of(QStringLiteral("a")))),
              Result<int>(Failure(QStringLiteral("m"), ErrorValue::of(QStringLiteral("b")))));

    rx::VirtualScheduler time;
    const auto nothing = std::make_shared<NothingUseCase>();
    std::vector<Result<VoidParams>> results;
    const auto subscription = nothing->call(voidParams).listen([&](const auto& result) { results.push_back(result); });
    test::processEventsUntil([&] { return !results.empty(); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].isSuccess());
    EXPECT_FALSE(results[0].success()->result()) << "an operation giving nothing succeeds with an empty result";
}

TEST(TypeDefsTest, TrimAndPipe)
{
    EXPECT_EQ(trim(QStringLiteral("  a b \n")), QStringLiteral("a b"));
    QStringList fed;
    const auto feed = pipe([](const QString& text) { return trim(text); },
                           [&](const QString& text) {
                               fed << text;
                               return text.size();
                           });
    EXPECT_EQ(feed(QStringLiteral(" x ")), 1);
    EXPECT_THAT(fed, ElementsAre(QStringLiteral("x")));
}

} // namespace
} // namespace brevalo
