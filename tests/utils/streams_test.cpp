#include "support/await.h"
#include "support/stream_recorder.h"
#include "utils/streams/qt_scheduler.h"
#include "utils/streams/sources.h"
#include "utils/streams/subject.h"

#include <gmock/gmock.h>

namespace brevalo::rx {
namespace {

using test::StreamRecorder;
using test::timed;
using testing::ElementsAre;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

class StreamsTest : public testing::Test {
protected:
    VirtualScheduler time;
};

TEST_F(StreamsTest, MapWhereDistinctStartWith)
{
    PublishSubject<int> subject;
    const auto stream =
        subject.stream().startWith(0).map([](int v) { return v * 10; }).where([](int v) { return v != 20; }).distinct();
    StreamRecorder<int> recorder(stream, time);
    for (int v : {1, 1, 2, 3, 3, 1})
        subject.add(v);
    subject.close();
    EXPECT_THAT(recorder.events, ElementsAre(s("0:0"), s("0:10"), s("0:30"), s("0:10"), s("0:done")));
}

TEST_F(StreamsTest, DistinctUsesTheGivenEquality)
{
    PublishSubject<int> subject;
    StreamRecorder<int> recorder(subject.stream().distinct([](int a, int b) { return a % 2 == b % 2; }), time);
    for (int v : {1, 3, 4, 6, 5})
        subject.add(v);
    EXPECT_THAT(recorder.events, ElementsAre(s("0:1"), s("0:4"), s("0:5")));
}

TEST_F(StreamsTest, ErrorsTravelWithoutEndingTheStream)
{
    PublishSubject<int> subject;
    const auto mapped = subject.stream().map([](int v) {
        if (v == 2)
            throw std::runtime_error("two");
        return v;
    });
    StreamRecorder<int> recorder(mapped, time);
    subject.add(1);
    subject.add(2);
    subject.addError(std::make_exception_ptr(std::runtime_error("upstream")));
    subject.add(3);
    EXPECT_THAT(recorder.events, ElementsAre(s("0:1"), s("0:error(two)"), s("0:error(upstream)"), s("0:3")));
}

TEST_F(StreamsTest, CancelIsIdempotentAndSafeInsideTheListener)
{
    PublishSubject<int> subject;
    std::vector<int> seen;
    Subscription subscription;
    subscription = subject.stream().listen([&](int v) {
        seen.push_back(v);
        subscription.cancel();
        subscription.cancel();
    });
    subject.add(1);
    subject.add(2);
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_FALSE(subject.hasListener()) << "a cancelled listener is released";
    subscription.cancel();
}

TEST_F(StreamsTest, TimedOperators)
{
    struct Case {
        const char* name;
        std::function<Stream<QString>(VirtualScheduler&)> build;
        qint64 runFor;
        QStringList expected;
    };
    const Case cases[] = {
        {"debounce keeps the last of a burst and flushes at the end",
         [](VirtualScheduler& t) {
             return timed(t, {{0, s("a")}, {400, s("b")}, {800, s("c")}, {3000, s("d")}}, 3500).debounce(1000, t);
         },
         5000,
         {s("1800:c"), s("3500:d"), s("3500:done")}},
        {"switchMap cancels the previous inner stream",
         [](VirtualScheduler& t) {
             return timed(t, {{0, s("a")}, {150, s("b")}}, 160).switchMap([&t](const QString& v) {
                 return timed(t, {{100, v + u'1'}, {200, v + u'2'}}, 300);
             });
         },
         1000,
         {s("100:a1"), s("250:b1"), s("350:b2"), s("450:done")}},
        {"exhaustMap drops values while an inner stream is open",
         [](VirtualScheduler& t) {
             return timed(t, {{0, s("a")}, {150, s("b")}, {350, s("c")}}).exhaustMap([&t](const QString& v) {
                 return timed(t, {{100, v + u'1'}, {200, v + u'2'}}, 300);
             });
         },
         1000,
         {s("100:a1"), s("200:a2"), s("450:c1"), s("550:c2")}},
        {"flatMap runs every inner stream",
         [](VirtualScheduler& t) {
             return timed(t, {{0, s("a")}, {150, s("b")}}, 160).flatMap([&t](const QString& v) {
                 return timed(t, {{100, v + u'1'}, {200, v + u'2'}}, 250);
             });
         },
         1000,
         {s("100:a1"), s("200:a2"), s("250:b1"), s("350:b2"), s("400:done")}},
        {"merge interleaves and ends with the last",
         [](VirtualScheduler& t) {
             return merge<QString>({timed(t, {{10, s("a")}}, 20), timed(t, {{5, s("b")}, {30, s("c")}}, 40)});
         },
         100,
         {s("5:b"), s("10:a"), s("30:c"), s("40:done")}},
        {"combineLatest waits for every source",
         [](VirtualScheduler& t) {
             return combineLatest(timed(t, {{10, s("a")}, {30, s("b")}}), timed(t, {{20, s("x")}}))
                 .map([](const std::tuple<QString, QString>& v) -> QString { return std::get<0>(v) + std::get<1>(v); });
         },
         100,
         {s("20:ax"), s("30:bx")}},
        {"withLatestFrom pairs with the latest value seen since listening",
         [](VirtualScheduler& t) {
             return timed(t, {{5, s("a")}, {15, s("b")}, {25, s("c")}}, 30)
                 .withLatestFrom(timed(t, {{10, s("x")}, {20, s("y")}}),
                                 [](const QString& v, const QString& latest) -> QString { return v + latest; });
         },
         100,
         {s("15:bx"), s("25:cy"), s("30:done")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler t;
        StreamRecorder<QString> recorder(c.build(t), t);
        t.advanceBy(c.runFor);
        EXPECT_EQ(recorder.events, c.expected);
        recorder.cancel();
        EXPECT_EQ(t.pending(), 0u) << "every timer is released";
    }
}

TEST_F(StreamsTest, IntervalStartsAfterAZeroTimerAndKeepsItsGrid)
{
    StreamRecorder<qint64> recorder(interval(0, 600, time), time);
    EXPECT_TRUE(recorder.events.isEmpty()) << "the first tick never arrives within the listening call";
    time.advanceBy(1900);
    EXPECT_THAT(recorder.events, ElementsAre(s("0:0"), s("600:1"), s("1200:2"), s("1800:3")));
    recorder.cancel();
    EXPECT_EQ(time.pending(), 0u);
}

TEST_F(StreamsTest, ExhaustMappedCyclesLongerThanThePeriodSkipWholePeriods)
{
    // Period 10, a first cycle of 11: the tick at 10 is dropped, the next cycle starts at 20.
    int cycle = 0;
    const auto cycles = interval(0, 10, time).exhaustMap([&](qint64) {
        const qint64 length = cycle++ == 0 ? 11 : 1;
        return timed(time, {{0, s("start")}}, length);
    });
    StreamRecorder<QString> recorder(cycles, time);
    time.advanceBy(25);
    EXPECT_THAT(recorder.events, ElementsAre(s("0:start"), s("20:start")));
}

TEST_F(StreamsTest, ZeroPeriodRunsCyclesBackToBack)
{
    int started = 0;
    const auto cycles = interval(0, 0, time).exhaustMap([&](qint64) {
        ++started;
        return timed(time, {}, 0);
    });
    StreamRecorder<QString> recorder(cycles, time);
    time.runDue(10);
    EXPECT_GE(started, 3);
    recorder.cancel();
    EXPECT_EQ(time.pending(), 0u);
}

TEST_F(StreamsTest, SubjectsReplayOnlyWhenAsked)
{
    PublishSubject<int> publish;
    BehaviorSubject<int> seeded(7);
    BehaviorSubject<int> unseeded;
    publish.add(1);
    unseeded.add(2);
    StreamRecorder<int> p(publish.stream(), time);
    StreamRecorder<int> b(seeded.stream(), time);
    StreamRecorder<int> u(unseeded.stream(), time);
    publish.add(3);
    seeded.add(8);
    EXPECT_THAT(p.events, ElementsAre(s("0:3")));
    EXPECT_THAT(b.events, ElementsAre(s("0:7"), s("0:8")));
    EXPECT_THAT(u.events, ElementsAre(s("0:2")));

    std::optional<StreamRecorder<int>> ended;
    {
        BehaviorSubject<int> shortLived(1);
        ended.emplace(shortLived.stream().map([](int v) { return v; }), time);
    }
    EXPECT_THAT(ended->events, ElementsAre(s("0:1"), s("0:done"))) << "a destroyed subject ends its stream";
}

TEST_F(StreamsTest, ShareIsHotWithoutReplayAndReconnects)
{
    int connections = 0;
    PublishSubject<int> source;
    const auto shared = Stream<int>([&](const Sink<int>& sink) {
                            ++connections;
                            sink.add(source.stream().pipeTo(sink));
                        }).share();
    std::optional<StreamRecorder<int>> first(std::in_place, shared, time);
    source.add(1);
    StreamRecorder<int> second(shared, time);
    source.add(2);
    EXPECT_EQ(connections, 1);
    EXPECT_THAT(first->events, ElementsAre(s("0:1"), s("0:2")));
    EXPECT_THAT(second.events, ElementsAre(s("0:2")));
    first.reset();
    second.cancel();
    EXPECT_FALSE(source.hasListener()) << "the last listener gone disconnects";
    StreamRecorder<int> third(shared, time);
    EXPECT_EQ(connections, 2);
}

TEST_F(StreamsTest, ShareReplayLatestConnectsAtOnceAndReplaysToLateListeners)
{
    PublishSubject<int> source;
    std::optional<Stream<int>> replaying(source.stream().shareReplayLatest());
    EXPECT_TRUE(source.hasListener()) << "connected without a listener";
    source.add(1);
    source.add(2);
    StreamRecorder<int> late(*replaying, time);
    source.add(3);
    EXPECT_THAT(late.events, ElementsAre(s("0:2"), s("0:3")));
    late.cancel();
    replaying.reset();
    EXPECT_FALSE(source.hasListener()) << "nobody holds it any more: disconnected";
}

QCoro::Task<int> later(Scheduler& scheduler, int value)
{
    co_await scheduler.sleep(100);
    co_return value;
}

QCoro::Task<int> failing()
{
    throw std::runtime_error("before the first suspension");
    co_return 0;
}

TEST_F(StreamsTest, FromTaskDeliversOneValueOrErrorThenEnds)
{
    StreamRecorder<int> value(fromTask<int>([this] { return later(time, 5); }), time);
    StreamRecorder<int> error(fromTask<int>([] { return failing(); }), time);
    StreamRecorder<int> cancelled(fromTask<int>([this] { return later(time, 6); }), time);
    cancelled.cancel();
    time.advanceBy(100);
    EXPECT_THAT(value.events, ElementsAre(s("100:5"), s("100:done")));
    EXPECT_THAT(error.events, ElementsAre(s("0:error(before the first suspension)"), s("0:done")));
    EXPECT_TRUE(cancelled.events.isEmpty());
}

TEST(QtSchedulerTest, TimersRunOnTheEventLoopAndCanBeCancelled)
{
    QtScheduler scheduler;
    bool ran = false;
    bool cancelledRan = false;
    scheduler.schedule(0, [&] { ran = true; });
    scheduler.schedule(0, [&] { cancelledRan = true; }).cancel();
    EXPECT_FALSE(ran) << "never within the scheduling call";
    EXPECT_TRUE(test::processEventsUntil([&] { return ran; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelledRan);

    const qint64 before = scheduler.now();
    test::await(scheduler.sleep(20));
    EXPECT_GE(scheduler.now() - before, 20);
}

} // namespace
} // namespace brevalo::rx
