#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>

namespace brevalo {

// A lock held across the waits of a coroutine. One holder at a time; waiters get it in the order they
// asked (FIFO), handed over directly so that nobody can barge in between. The holder's Lock releases it
// on every way out of its scope, exceptions included.
class AsyncMutex {
public:
    class Lock {
    public:
        explicit Lock(AsyncMutex* mutex) : mutex_(mutex) {}
        Lock(Lock&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}
        Lock& operator=(Lock&& other) noexcept
        {
            if (this != &other) {
                release();
                mutex_ = std::exchange(other.mutex_, nullptr);
            }
            return *this;
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock() { release(); }

        void release()
        {
            if (auto* mutex = std::exchange(mutex_, nullptr))
                mutex->unlock();
        }

    private:
        AsyncMutex* mutex_;
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    auto lock()
    {
        struct Awaiter {
            AsyncMutex& mutex;
            bool await_ready() noexcept
            {
                if (mutex.locked_)
                    return false;
                mutex.locked_ = true;
                return true;
            }
            void await_suspend(std::coroutine_handle<> waiting) { mutex.waiters_.push_back(waiting); }
            Lock await_resume() noexcept { return Lock(&mutex); }
        };
        return Awaiter{*this};
    }

    bool isLocked() const { return locked_; }
    std::size_t waiting() const { return waiters_.size(); }

private:
    void unlock()
    {
        if (waiters_.empty()) {
            locked_ = false;
            return;
        }
        // Stays locked: ownership passes straight to the first waiter.
        const auto next = waiters_.front();
        waiters_.pop_front();
        next.resume();
    }

    bool locked_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

} // namespace brevalo
