#pragma once

#include "utils/streams/scheduler.h"
#include "utils/streams/sink.h"

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace brevalo::rx {

template <class T> class Stream;

template <class T> struct IsStream : std::false_type {};
template <class T> struct IsStream<Stream<T>> : std::true_type {
    using Value = T;
};

// A stream of values on the UI event loop, cold unless made hot by share(): each listening runs the
// producer anew. Errors are events that do not end the stream; only done() does, or the listener's
// cancel. Operators return new streams and never change this one.
template <class T> class Stream {
public:
    using Value = T;
    using Producer = std::function<void(const Sink<T>&)>;

    explicit Stream(Producer producer) : producer_(std::make_shared<Producer>(std::move(producer))) {}

    Subscription listen(std::function<void(const T&)> onValue, std::function<void(const Error&)> onError = {},
                        std::function<void()> onDone = {}) const
    {
        return subscribe(Listener<T>{std::move(onValue), std::move(onError), std::move(onDone)});
    }

    Subscription subscribe(Listener<T> listener) const
    {
        auto state = std::make_shared<detail::SinkState<T>>(std::move(listener));
        const Sink<T> sink(state);
        const auto producer = producer_;
        try {
            (*producer)(sink);
        } catch (...) {
            sink.error(std::current_exception());
        }
        return Subscription(state);
    }

    // f(value) for each value; an exception thrown by f becomes an error event.
    template <class F> auto map(F f) const -> Stream<std::decay_t<std::invoke_result_t<F, const T&>>>
    {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        return forward<U>([f = std::move(f)](const Sink<U>& sink, const T& value) { sink.next(f(value)); });
    }

    template <class P> Stream<T> where(P predicate) const
    {
        return forward<T>([predicate = std::move(predicate)](const Sink<T>& sink, const T& value) {
            if (predicate(value))
                sink.next(value);
        });
    }

    // Drops a value equal to the one delivered before it (equal(previous, value)).
    template <class Equal = std::equal_to<T>> Stream<T> distinct(Equal equal = Equal()) const
    {
        const Stream<T> source = *this;
        return Stream<T>([source, equal](const Sink<T>& sink) {
            auto previous = std::make_shared<std::optional<T>>();
            sink.add(source.listen(
                [sink, previous, equal](const T& value) {
                    if (*previous && equal(**previous, value))
                        return;
                    *previous = value;
                    sink.next(value);
                },
                [sink](const Error& error) { sink.error(error); }, [sink] { sink.done(); }));
        });
    }

    Stream<T> startWith(T first) const
    {
        const Stream<T> source = *this;
        return Stream<T>([source, first](const Sink<T>& sink) {
            sink.next(first);
            if (sink.isActive())
                sink.add(source.pipeTo(sink));
        });
    }

    // A value is delivered once no newer one arrived for `delayMs`; the end flushes a pending value.
    Stream<T> debounce(qint64 delayMs, Scheduler& scheduler) const
    {
        const Stream<T> source = *this;
        return Stream<T>([source, delayMs, &scheduler](const Sink<T>& sink) {
            auto pending = std::make_shared<std::optional<T>>();
            auto timer = std::make_shared<Subscription>();
            sink.add([timer] { timer->cancel(); });
            sink.add(source.listen(
                [sink, pending, timer, delayMs, &scheduler](const T& value) {
                    timer->cancel();
                    *pending = value;
                    *timer = scheduler.schedule(delayMs, [sink, pending] {
                        if (!*pending)
                            return;
                        const T due = std::move(**pending);
                        pending->reset();
                        sink.next(due);
                    });
                },
                [sink](const Error& error) { sink.error(error); },
                [sink, pending, timer] {
                    timer->cancel();
                    if (*pending) {
                        const T due = std::move(**pending);
                        pending->reset();
                        sink.next(due);
                    }
                    sink.done();
                }));
        });
    }

    // Each value starts the stream f(value) and cancels the previous one. Ends when this stream and the
    // current inner one have ended.
    template <class F> auto switchMap(F f) const
    {
        using U = typename IsStream<std::decay_t<std::invoke_result_t<F, const T&>>>::Value;
        return combineInner<U>(std::move(f), InnerPolicy::Switch);
    }

    // A value that arrives while the stream of an earlier one is still open is dropped.
    template <class F> auto exhaustMap(F f) const
    {
        using U = typename IsStream<std::decay_t<std::invoke_result_t<F, const T&>>>::Value;
        return combineInner<U>(std::move(f), InnerPolicy::Exhaust);
    }

    // Every value's stream runs; their values interleave.
    template <class F> auto flatMap(F f) const
    {
        using U = typename IsStream<std::decay_t<std::invoke_result_t<F, const T&>>>::Value;
        return combineInner<U>(std::move(f), InnerPolicy::Merge);
    }

    // Pairs each value with the latest value of `other` seen since listening; values before `other`
    // delivered anything are dropped. Ends with this stream.
    template <class O, class F>
    auto withLatestFrom(const Stream<O>& other, F combine) const
        -> Stream<std::decay_t<std::invoke_result_t<F, const T&, const O&>>>
    {
        using U = std::decay_t<std::invoke_result_t<F, const T&, const O&>>;
        const Stream<T> source = *this;
        return Stream<U>([source, other, combine](const Sink<U>& sink) {
            auto latest = std::make_shared<std::optional<O>>();
            sink.add(other.listen([latest](const O& value) { *latest = value; },
                                  [sink](const Error& error) { sink.error(error); }));
            sink.add(source.listen(
                [sink, latest, combine](const T& value) {
                    if (*latest)
                        sink.next(combine(value, **latest));
                },
                [sink](const Error& error) { sink.error(error); }, [sink] { sink.done(); }));
        });
    }

    // Hot, without replay: the first listener connects, the last one to cancel disconnects, and a
    // listener sees only what arrives after it joined.
    Stream<T> share() const;

    // Hot and replaying: connected at once and for as long as the returned stream (or a listener of it)
    // exists; every new listener first gets the latest value, then the following ones.
    Stream<T> shareReplayLatest() const;

    // Forwards everything into another listening's sink.
    Subscription pipeTo(const Sink<T>& sink) const
    {
        return listen([sink](const T& value) { sink.next(value); }, [sink](const Error& error) { sink.error(error); },
                      [sink] { sink.done(); });
    }

private:
    enum class InnerPolicy { Switch, Exhaust, Merge };

    template <class U, class OnValue> Stream<U> forward(OnValue onValue) const
    {
        const Stream<T> source = *this;
        return Stream<U>([source, onValue](const Sink<U>& sink) {
            sink.add(source.listen(
                [sink, onValue](const T& value) {
                    try {
                        onValue(sink, value);
                    } catch (...) {
                        sink.error(std::current_exception());
                    }
                },
                [sink](const Error& error) { sink.error(error); }, [sink] { sink.done(); }));
        });
    }

    template <class U, class F> Stream<U> combineInner(F f, InnerPolicy policy) const
    {
        const Stream<T> source = *this;
        return Stream<U>([source, f, policy](const Sink<U>& sink) {
            struct State {
                std::vector<std::pair<int, Subscription>> inners;
                int nextId = 0;
                bool outerDone = false;
            };
            auto state = std::make_shared<State>();
            const std::weak_ptr<State> weak = state;
            auto finishIfIdle = [sink, weak] {
                const auto s = weak.lock();
                if (s && s->outerDone && s->inners.empty())
                    sink.done();
            };
            sink.add([state] {
                auto inners = std::move(state->inners);
                state->inners.clear();
                for (const auto& [id, inner] : inners)
                    inner.cancel();
            });
            sink.add(source.listen(
                [sink, f, policy, weak, finishIfIdle](const T& value) {
                    const auto s = weak.lock();
                    if (!s)
                        return;
                    if (policy == InnerPolicy::Exhaust && !s->inners.empty())
                        return;
                    if (policy == InnerPolicy::Switch) {
                        auto previous = std::move(s->inners);
                        s->inners.clear();
                        for (const auto& [id, inner] : previous)
                            inner.cancel();
                    }
                    std::optional<Stream<U>> inner;
                    try {
                        inner.emplace(f(value));
                    } catch (...) {
                        sink.error(std::current_exception());
                        return;
                    }
                    const int id = s->nextId++;
                    s->inners.emplace_back(id, Subscription());
                    auto ended = std::make_shared<bool>(false);
                    Subscription subscription = inner->listen(
                        [sink](const U& innerValue) { sink.next(innerValue); },
                        [sink](const Error& error) { sink.error(error); },
                        [weak, id, ended, finishIfIdle] {
                            *ended = true;
                            if (const auto s = weak.lock())
                                std::erase_if(s->inners, [id](const auto& entry) { return entry.first == id; });
                            finishIfIdle();
                        });
                    // The inner stream may have ended, or been replaced, while it was being listened to.
                    for (auto& [entryId, entry] : s->inners)
                        if (entryId == id && !*ended)
                            entry = subscription;
                },
                [sink](const Error& error) { sink.error(error); },
                [weak, finishIfIdle] {
                    if (const auto s = weak.lock())
                        s->outerDone = true;
                    finishIfIdle();
                }));
        });
    }

    std::shared_ptr<Producer> producer_;
};

} // namespace brevalo::rx

#include "utils/streams/share.h"
