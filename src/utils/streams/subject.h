#pragma once

#include "utils/streams/sink_list.h"
#include "utils/streams/stream.h"

#include <memory>
#include <optional>
#include <vector>

namespace brevalo::rx {

namespace detail {

template <class T> struct SubjectState {
    SinkList<T> sinks;
    bool closed = false;
    bool replay = false;
    std::optional<T> latest;
};

} // namespace detail

// A stream fed by hand. Without replay a listener sees only what is added after it joined; with replay
// (BehaviorSubject) it first gets the latest value. Destroying the subject ends its stream.
template <class T> class Subject {
public:
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() { close(); }

    void add(const T& value)
    {
        if (state_->closed)
            return;
        if (state_->replay)
            state_->latest = value;
        state_->sinks.forEach([&](const Sink<T>& sink) { sink.next(value); });
    }

    void addError(const Error& error)
    {
        if (!state_->closed)
            state_->sinks.forEach([&](const Sink<T>& sink) { sink.error(error); });
    }

    void close()
    {
        if (state_->closed)
            return;
        state_->closed = true;
        state_->sinks.forEach([](const Sink<T>& sink) { sink.done(); });
        state_->sinks.clear();
    }

    bool isClosed() const { return state_->closed; }
    bool hasListener() const { return !state_->sinks.empty(); }
    // The latest value of a replaying subject.
    const std::optional<T>& value() const { return state_->latest; }

    Stream<T> stream() const
    {
        const std::weak_ptr<detail::SubjectState<T>> weak = state_;
        return Stream<T>([weak](const Sink<T>& sink) {
            const auto state = weak.lock();
            if (!state || state->closed) {
                sink.done();
                return;
            }
            if (state->latest)
                sink.next(*state->latest);
            if (!sink.isActive())
                return;
            const int id = state->sinks.add(sink);
            sink.add([weak, id] {
                if (const auto s = weak.lock())
                    s->sinks.remove(id);
            });
        });
    }

protected:
    explicit Subject(bool replay) : state_(std::make_shared<detail::SubjectState<T>>()) { state_->replay = replay; }

    std::shared_ptr<detail::SubjectState<T>> state_;
};

// No replay: listeners get only later values.
template <class T> class PublishSubject : public Subject<T> {
public:
    PublishSubject() : Subject<T>(false) {}
};

// Replays the latest value, seeded or not, to every new listener.
template <class T> class BehaviorSubject : public Subject<T> {
public:
    BehaviorSubject() : Subject<T>(true) {}
    explicit BehaviorSubject(T seed) : Subject<T>(true) { this->state_->latest = std::move(seed); }
};

} // namespace brevalo::rx
