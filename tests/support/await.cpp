#include "support/await.h"

namespace brevalo::test {

bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void await(QCoro::Task<> task, int timeoutMs)
{
    std::exception_ptr error;
    bool done = false;
    task.then([&] { done = true; },
              [&](const std::exception&) {
                  error = std::current_exception();
                  done = true;
              });
    if (!processEventsUntil([&] { return done; }, timeoutMs))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

} // namespace brevalo::test
