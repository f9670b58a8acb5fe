#include "utils/streams/scheduler.h"

#include <coroutine>

namespace brevalo::rx {
namespace {

struct SleepAwaiter {
    Scheduler& scheduler;
    qint64 delayMs;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        scheduler.schedule(delayMs, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> Scheduler::sleep(qint64 delayMs)
{
    co_await SleepAwaiter{*this, delayMs};
}

} // namespace brevalo::rx
