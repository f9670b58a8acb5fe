#include "capture/spread_work.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace brevalo {

int SpreadWork::threads()
{
    return std::clamp(QThread::idealThreadCount(), 1, maxThreads);
}

void SpreadWork::run(int count, int threads, const std::function<void(int)>& piece)
{
    std::atomic<int> next = 0;
    const auto work = [&] {
        for (int index = next++; index < count; index = next++)
            piece(index);
    };
    threads = std::min(count, threads);
    if (threads <= 1) {
        work();
        return;
    }
    // All on threads of their own, the caller waiting: the core it runs on is often still busy with
    // whoever woke it (the X server after a grab), which made two threads slower than one.
    std::vector<std::jthread> helpers;
    try {
        for (int t = 0; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those that started take every piece.
    }
    if (helpers.empty())
        work();
}

} // namespace brevalo
