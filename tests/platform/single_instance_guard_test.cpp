#include "platform/common/single_instance_guard.h"

#include "support/await.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace brevalo
