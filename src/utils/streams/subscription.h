#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace brevalo::rx {

namespace detail {

// What a listener holds on to: whether it is still listening, and what to release when it stops.
// Teardowns run newest first, once, on cancel or on the end of the stream.
struct SubscriptionState {
    virtual ~SubscriptionState() = default;

    bool active = true;
    std::vector<std::function<void()>> teardowns;

    void addTeardown(std::function<void()> teardown)
    {
        if (!active) {
            teardown();
            return;
        }
        teardowns.push_back(std::move(teardown));
    }

    void close()
    {
        if (!active)
            return;
        active = false;
        auto pending = std::move(teardowns);
        teardowns.clear();
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            (*it)();
        releaseListener();
    }

    // Drops the listener's callbacks (and what they captured) once nothing runs inside them.
    virtual void releaseListener() {}
};

} // namespace detail

// A handle on one listening. cancel() is idempotent and may be called from inside the listener's own
// callbacks; after it no further event is delivered.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::SubscriptionState> state) : state_(std::move(state)) {}

    void cancel() const
    {
        if (state_) {
            const auto keep = state_;
            keep->close();
        }
    }
    bool isActive() const { return state_ && state_->active; }

private:
    std::shared_ptr<detail::SubscriptionState> state_;
};

// Cancels everything it holds when cleared or destroyed; for owners of several listenings.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { clear(); }

    void add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    SubscriptionBag& operator+=(Subscription subscription)
    {
        add(std::move(subscription));
        return *this;
    }
    void clear()
    {
        auto pending = std::move(subscriptions_);
        subscriptions_.clear();
        for (const Subscription& subscription : pending)
            subscription.cancel();
    }

private:
    std::vector<Subscription> subscriptions_;
};

} // namespace brevalo::rx
