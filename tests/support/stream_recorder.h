#pragma once

#include "support/qt_printers.h"
#include "utils/streams/stream.h"
#include "utils/streams/virtual_scheduler.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <sstream>

namespace brevalo::test {

inline QString errorText(const rx::Error& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

// Listens to a stream and writes each event as "time:value", "time:error(text)" or "time:done", with
// the virtual time at which it arrived.
template <class T> class StreamRecorder {
public:
    StreamRecorder(const rx::Stream<T>& stream, const rx::Scheduler& clock, std::function<QString(const T&)> text = {})
        : clock_(clock), text_(std::move(text))
    {
        subscription_ = stream.listen(
            [this](const T& value) { events << stamp(describe(value)); },
            [this](const rx::Error& error) { events << stamp(QStringLiteral("error(") + errorText(error) + u')'); },
            [this] { events << stamp(QStringLiteral("done")); });
    }
    ~StreamRecorder() { subscription_.cancel(); }

    void cancel() { subscription_.cancel(); }
    rx::Subscription& subscription() { return subscription_; }

    QStringList events;

private:
    QString describe(const T& value) const
    {
        if (text_)
            return text_(value);
        if constexpr (std::is_arithmetic_v<T>)
            return QString::number(value);
        else if constexpr (requires { value.toText(); })
            return value.toText();
        else if constexpr (std::is_convertible_v<T, QString>)
            return QString(value);
        else
            return QStringLiteral("value");
    }
    QString stamp(const QString& event) const { return QString::number(clock_.now()) + u':' + event; }

    const rx::Scheduler& clock_;
    std::function<QString(const T&)> text_;
    rx::Subscription subscription_;
};

// A stream that emits the given values at the given offsets after listening, then ends (at `endAt`,
// when given).
inline rx::Stream<QString> timed(rx::Scheduler& scheduler, std::vector<std::pair<qint64, QString>> values,
                                 std::optional<qint64> endAt = std::nullopt)
{
    return rx::Stream<QString>([&scheduler, values, endAt](const rx::Sink<QString>& sink) {
        for (const auto& [at, value] : values)
            sink.add(scheduler.schedule(at, [sink, value = value] { sink.next(value); }));
        if (endAt)
            sink.add(scheduler.schedule(*endAt, [sink] { sink.done(); }));
    });
}

} // namespace brevalo::test
