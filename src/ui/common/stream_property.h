#pragma once

#include "utils/streams/stream.h"

#include <QObject>

#include <functional>
#include <utility>

namespace brevalo {

// Carries a stream's latest value into a QML property: the adapter's READ returns value(), and its NOTIFY
// signal fires when a delivered value differs from the held one. Stream errors leave the value as it is.
// The listening ends with this object, or with stop().
template <class T> class StreamProperty {
public:
    explicit StreamProperty(T initial = T{}) : value_(std::move(initial)) {}
    StreamProperty(const StreamProperty&) = delete;
    StreamProperty& operator=(const StreamProperty&) = delete;
    ~StreamProperty() { stop(); }

    template <class Owner, class Signal> void follow(const rx::Stream<T>& stream, Owner* owner, Signal notify)
    {
        stop();
        subscription_ = stream.listen([this, owner, notify](const T& value) {
            if (value == value_)
                return;
            value_ = value;
            std::invoke(notify, owner);
        });
    }

    // As follow(), with each value converted first (an optional error marker to a flag, a record to text).
    template <class S, class Convert, class Owner, class Signal>
    void follow(const rx::Stream<S>& stream, Convert convert, Owner* owner, Signal notify)
    {
        follow(stream.map(std::move(convert)), owner, notify);
    }

    const T& value() const { return value_; }
    void stop() { subscription_.cancel(); }

private:
    T value_;
    rx::Subscription subscription_;
};

// Carries a stream of one-shot events into a signal of the adapter: each value is converted and emitted,
// equal ones included; a signal without arguments is emitted once per value.
class StreamSignals {
public:
    StreamSignals() = default;
    StreamSignals(const StreamSignals&) = delete;
    StreamSignals& operator=(const StreamSignals&) = delete;

    template <class T, class Convert, class Owner, class Signal>
    void connect(const rx::Stream<T>& stream, Convert convert, Owner* owner, Signal signal)
    {
        subscriptions_ += stream.listen([owner, signal, convert = std::move(convert)](const T& value) {
            std::invoke(signal, owner, convert(value));
        });
    }

    template <class T, class Owner> void connect(const rx::Stream<T>& stream, Owner* owner, void (Owner::*signal)())
    {
        subscriptions_ += stream.listen([owner, signal](const T&) { std::invoke(signal, owner); });
    }

private:
    rx::SubscriptionBag subscriptions_;
};

} // namespace brevalo
