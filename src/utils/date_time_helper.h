#pragma once

#include <QString>
#include <QTimeZone>

#include <optional>

namespace brevalo {

class DateTimeHelper {
public:
    // "2026/12/16 09:05:00 AM" in local time (or the given zone), with English markers whatever the
    // locale; nothing for a time outside the calendar's range.
    static std::optional<QString> getDateTimeFormatFromMilliseconds(qint64 milliseconds);
    static std::optional<QString> getDateTimeFormatFromMilliseconds(qint64 milliseconds, const QTimeZone& zone);
    // "02:02 PM" in local time, for a status line: the clock of the full date beside it.
    static QString clockTime(qint64 milliseconds);
};

} // namespace brevalo
