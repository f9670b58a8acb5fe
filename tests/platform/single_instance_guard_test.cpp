#include "platform/common/single_instance_guard.h"

#include "support/await.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace brevalo {
namespace {

TEST(SingleInstanceGuardTest, SecondInstanceActivatesTheFirstInsteadOfRunning)
{
    QTemporaryDir directory;
    SingleInstanceGuard first(directory.path(), QStringLiteral("guard"));
    ASSERT_TRUE(first.tryToRun());
    int activations = 0;
    QObject::connect(&first, &SingleInstanceGuard::activationRequested, [&] { ++activations; });

    SingleInstanceGuard second(directory.path(), QStringLiteral("guard"));
    EXPECT_FALSE(second.tryToRun());

    // The second launch blocks on its socket, so it runs beside the first one's event loop.
    auto answer = QtConcurrent::run([&] { return second.activateRunningInstance(5000); });
    ASSERT_TRUE(test::processEventsUntil([&] { return answer.isFinished(); }));
    EXPECT_TRUE(answer.result());
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceGuardTest, TheLockIsFreedWithTheRunningInstance)
{
    QTemporaryDir directory;
    {
        SingleInstanceGuard first(directory.path(), QStringLiteral("guard"));
        ASSERT_TRUE(first.tryToRun());
    }
    SingleInstanceGuard next(directory.path(), QStringLiteral("guard"));
    EXPECT_TRUE(next.tryToRun());
}

TEST(SingleInstanceGuardTest, ActivationWithoutARunningInstanceGivesUp)
{
    QTemporaryDir directory;
    SingleInstanceGuard lonely(directory.path(), QStringLiteral("guard"));
    EXPECT_FALSE(lonely.activateRunningInstance(200));
}

TEST(SingleInstanceGuardTest, ACommandGetsTheRunningInstancesAnswer)
{
    QTemporaryDir directory;
    SingleInstanceGuard lonely(directory.path(), QStringLiteral("guard"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(lonely.sendCommand(R"({"verb":"status"})", 5000)) << "nobody runs";
    EXPECT_LT(timer.elapsed(), 1000) << "and nobody is waited for";

    SingleInstanceGuard first(directory.path(), QStringLiteral("guard"));
    ASSERT_TRUE(first.tryToRun());
    first.setCommandHandler([](QByteArray command) -> QCoro::Task<QByteArray> { co_return "echo " + command; });
    SingleInstanceGuard second(directory.path(), QStringLiteral("guard"));
    auto answer = QtConcurrent::run([&] { return second.sendCommand(R"({"verb":"status"})", 5000); });
    ASSERT_TRUE(test::processEventsUntil([&] { return answer.isFinished(); }));
    EXPECT_EQ(answer.result(), QByteArray(R"(echo {"verb":"status"})"));

    // A command is one line, and a bounded one.
    EXPECT_FALSE(second.sendCommand("two\nlines", 1000));
    EXPECT_FALSE(second.sendCommand(QByteArray(SingleInstanceGuard::kMaxLineBytes + 1, 'x'), 1000));
}

} // namespace
} // namespace brevalo
