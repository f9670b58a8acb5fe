#pragma once

#include "utils/streams/subscription.h"

#include <exception>
#include <functional>
#include <memory>

namespace brevalo::rx {

using Error = std::exception_ptr;

template <class T> struct Listener {
    std::function<void(const T&)> onValue;
    std::function<void(const Error&)> onError;
    std::function<void()> onDone;
};

namespace detail {

template <class T> struct SinkState : SubscriptionState {
    explicit SinkState(Listener<T> l) : listener(std::move(l)) {}

    Listener<T> listener;
    // Deliveries in progress: the listener is released only once none runs, so that a callback that
    // cancels its own subscription does not destroy itself.
    int delivering = 0;

    void releaseListener() override
    {
        if (delivering == 0)
            listener = {};
    }

    template <class Call> void deliver(Call&& call)
    {
        ++delivering;
        try {
            call();
        } catch (...) {
            --delivering;
            if (!active)
                releaseListener();
            throw;
        }
        --delivering;
        if (!active)
            releaseListener();
    }
};

} // namespace detail

// The producer's side of one listening. Errors are events like values: they do not end the stream.
// done() ends it, runs the teardowns and releases the listener.
template <class T> class Sink {
public:
    explicit Sink(std::shared_ptr<detail::SinkState<T>> state) : state_(std::move(state)) {}

    void next(const T& value) const
    {
        const auto keep = state_;
        if (keep->active && keep->listener.onValue)
            keep->deliver([&] { keep->listener.onValue(value); });
    }

    void error(const Error& error) const
    {
        const auto keep = state_;
        if (keep->active && keep->listener.onError)
            keep->deliver([&] { keep->listener.onError(error); });
    }

    void done() const
    {
        const auto keep = state_;
        if (!keep->active)
            return;
        ++keep->delivering;
        keep->close();
        --keep->delivering;
        if (keep->listener.onDone)
            keep->deliver([&] { keep->listener.onDone(); });
        keep->releaseListener();
    }

    bool isActive() const { return state_->active; }

    // Runs on cancel or at the end, newest first; at once when the listening is already over.
    void add(std::function<void()> teardown) const { state_->addTeardown(std::move(teardown)); }
    void add(Subscription inner) const
    {
        state_->addTeardown([inner = std::move(inner)] { inner.cancel(); });
    }

    Subscription subscription() const { return Subscription(state_); }

private:
    std::shared_ptr<detail::SinkState<T>> state_;
};

} // namespace brevalo::rx
