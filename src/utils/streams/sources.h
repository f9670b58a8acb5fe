#pragma once

#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <tuple>

namespace brevalo::rx {

// One value, then the end.
template <class T> Stream<T> just(T value)
{
    return Stream<T>([value](const Sink<T>& sink) {
        sink.next(value);
        sink.done();
    });
}

// One error, then the end.
template <class T> Stream<T> fail(Error error)
{
    return Stream<T>([error](const Sink<T>& sink) {
        sink.error(error);
        sink.done();
    });
}

template <class T> Stream<T> empty()
{
    return Stream<T>([](const Sink<T>& sink) { sink.done(); });
}

template <class T> Stream<T> never()
{
    return Stream<T>([](const Sink<T>&) {});
}

// Starts the task on listen and delivers its value (or its error), then ends. The task runs to its end
// even if the listener cancels; its result is then dropped. The factory must capture what the task
// needs by value: the task may outlive the listening.
namespace detail {

// Calls start inside the coroutine, so that a start that throws before returning its task fails the task
// instead of the caller.
template <class T> QCoro::Task<T> runTask(std::function<QCoro::Task<T>()> start)
{
    co_return co_await start();
}

} // namespace detail

template <class T> Stream<T> fromTask(std::function<QCoro::Task<T>()> start)
{
    return Stream<T>([start](const Sink<T>& sink) {
        detail::runTask<T>(start).then(
            [sink](T value) {
                sink.next(value);
                sink.done();
            },
            [sink](const std::exception&) {
                sink.error(std::current_exception());
                sink.done();
            });
    });
}

// Every value of every stream as it comes; ends when all have ended.
template <class T> Stream<T> merge(std::vector<Stream<T>> streams)
{
    return Stream<T>([streams](const Sink<T>& sink) {
        auto open = std::make_shared<std::size_t>(streams.size());
        if (*open == 0) {
            sink.done();
            return;
        }
        for (const Stream<T>& stream : streams)
            sink.add(stream.listen([sink](const T& value) { sink.next(value); },
                                   [sink](const Error& error) { sink.error(error); },
                                   [sink, open] {
                                       if (--*open == 0)
                                           sink.done();
                                   }));
    });
}

// The latest value of each stream, as a tuple, each time one delivers; nothing until every stream has
// delivered once. Ends when all have ended, or when one ends without ever delivering.
template <class... Ts> Stream<std::tuple<Ts...>> combineLatest(Stream<Ts>... streams)
{
    using Tuple = std::tuple<Ts...>;
    return Stream<Tuple>([streams...](const Sink<Tuple>& sink) {
        struct State {
            std::tuple<std::optional<Ts>...> latest;
            std::size_t open = sizeof...(Ts);
        };
        auto state = std::make_shared<State>();
        auto emitIfComplete = [sink, state] {
            std::apply(
                [&](const auto&... values) {
                    if ((values.has_value() && ...))
                        sink.next(Tuple(*values...));
                },
                state->latest);
        };
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (sink.add(std::get<I>(std::tie(streams...))
                          .listen(
                              [state, emitIfComplete](const auto& value) {
                                  std::get<I>(state->latest) = value;
                                  emitIfComplete();
                              },
                              [sink](const Error& error) { sink.error(error); },
                              [sink, state] {
                                  if (--state->open == 0 || !std::get<I>(state->latest))
                                      sink.done();
                              })),
             ...);
        }
        (std::index_sequence_for<Ts...>());
    });
}

// 0 after initialDelayMs (from a timer, also for a zero delay), then 1, 2, 3, ... every periodMs on a
// grid that starts when 0 was delivered: t, t + P, t + 2P, ... whatever time the listeners take.
inline Stream<qint64> interval(qint64 initialDelayMs, qint64 periodMs, Scheduler& scheduler)
{
    return Stream<qint64>([initialDelayMs, periodMs, &scheduler](const Sink<qint64>& sink) {
        struct State {
            Subscription timer;
            qint64 gridStart = 0;
            qint64 count = 0;
        };
        auto state = std::make_shared<State>();
        sink.add([state] { state->timer.cancel(); });
        auto tick = std::make_shared<std::function<void()>>();
        const std::weak_ptr<std::function<void()>> weakTick = tick;
        *tick = [sink, state, weakTick, periodMs, &scheduler] {
            const qint64 value = state->count++;
            sink.next(value);
            if (!sink.isActive())
                return;
            if (value == 0)
                state->gridStart = scheduler.now();
            const qint64 due = state->gridStart + state->count * periodMs;
            const auto next = weakTick.lock();
            if (next)
                state->timer = scheduler.schedule(qMax<qint64>(0, due - scheduler.now()), *next);
        };
        // The tick function lives as long as the listening.
        sink.add([tick] {});
        state->timer = scheduler.schedule(initialDelayMs, *tick);
    });
}

} // namespace brevalo::rx
