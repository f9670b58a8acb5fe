#include "utils/async_mutex.h"

#include "support/await.h"
#include "utils/streams/virtual_scheduler.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using testing::ElementsAre;

QCoro::Task<> critical(AsyncMutex& mutex, rx::Scheduler& time, std::vector<std::string>& log, std::string name,
                       bool fail = false)
{
    auto lock = co_await mutex.lock();
    log.push_back(name + " in");
    co_await time.sleep(10);
    if (fail)
        throw std::runtime_error("failed inside");
    log.push_back(name + " out");
}

TEST(AsyncMutexTest, OneHolderAtATimeInArrivalOrderReleasedOnEveryExit)
{
    AsyncMutex mutex;
    rx::VirtualScheduler time;
    std::vector<std::string> log;
    int failures = 0;
    auto count = [&](const std::exception&) { ++failures; };
    critical(mutex, time, log, "a").then([] {}, count);
    critical(mutex, time, log, "b", true).then([] {}, count);
    critical(mutex, time, log, "c").then([] {}, count);
    EXPECT_EQ(mutex.waiting(), 2u);
    time.advanceBy(100);
    EXPECT_THAT(log, ElementsAre("a in", "a out", "b in", "c in", "c out"));
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(mutex.isLocked()) << "released after the failure as after success";
}

} // namespace
} // namespace brevalo
