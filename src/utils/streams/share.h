#pragma once

// Hot versions of a stream. Included at the end of stream.h.

#include <memory>
#include <optional>
#include <vector>

#include "utils/streams/sink_list.h"

namespace brevalo::rx {

namespace detail {

// The listeners of a hot stream and the one connection to its source. Listeners hold it strongly (an
// active listening keeps its source alive); the source's callbacks hold it weakly, so a hot stream
// that nobody holds any more disconnects instead of living on in a cycle.
template <class T> struct HotState {
    SinkList<T> sinks;
    Subscription connection;
    bool connected = false;
    bool ended = false;
    bool replay = false;
    std::optional<T> latest;

    ~HotState() { connection.cancel(); }

    void connect(const Stream<T>& source, const std::weak_ptr<HotState>& self)
    {
        connected = true;
        connection = source.listen(
            [self](const T& value) {
                if (const auto s = self.lock()) {
                    if (s->replay)
                        s->latest = value;
                    s->sinks.forEach([&](const Sink<T>& sink) { sink.next(value); });
                }
            },
            [self](const Error& error) {
                if (const auto s = self.lock())
                    s->sinks.forEach([&](const Sink<T>& sink) { sink.error(error); });
            },
            [self] {
                if (const auto s = self.lock()) {
                    s->ended = true;
                    s->connected = false;
                    s->sinks.forEach([](const Sink<T>& sink) { sink.done(); });
                }
            });
    }
};

} // namespace detail

template <class T> Stream<T> Stream<T>::share() const
{
    const Stream<T> source = *this;
    auto state = std::make_shared<detail::HotState<T>>();
    return Stream<T>([source, state](const Sink<T>& sink) {
        if (state->ended) {
            sink.done();
            return;
        }
        const int id = state->sinks.add(sink);
        sink.add([state, id] {
            state->sinks.remove(id);
            // The last listener gone: disconnect, so that the next one connects afresh.
            if (state->sinks.empty() && state->connected) {
                state->connected = false;
                state->connection.cancel();
            }
        });
        if (!state->connected)
            state->connect(source, state);
    });
}

template <class T> Stream<T> Stream<T>::shareReplayLatest() const
{
    auto state = std::make_shared<detail::HotState<T>>();
    state->replay = true;
    state->connect(*this, state);
    return Stream<T>([state](const Sink<T>& sink) {
        if (state->latest)
            sink.next(*state->latest);
        if (state->ended) {
            sink.done();
            return;
        }
        if (!sink.isActive())
            return;
        const int id = state->sinks.add(sink);
        sink.add([state, id] { state->sinks.remove(id); });
    });
}

} // namespace brevalo::rx
