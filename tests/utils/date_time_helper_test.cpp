#include "utils/date_time_helper.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace brevalo {
namespace {

TEST(DateTimeHelperTest, FormatsWithTwelveHourClockAndEnglishMarkers)
{
    struct Case {
        qint64 milliseconds;
        int offsetSeconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "1970/01/01 12:00:00 AM"},
        {0, 9 * 3600, "1970/01/01 09:00:00 AM"},
        {0, -5 * 3600, "1969/12/31 07:00:00 PM"},
        {1797411845000, 0, "2026/12/16 09:04:05 AM"},
        {1797411845999 + 4 * 3600 * 1000, 0, "2026/12/16 01:04:05 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeHelper::getDateTimeFormatFromMilliseconds(c.milliseconds, QTimeZone(c.offsetSeconds)),
                  QString::fromLatin1(c.expected))
            << c.expected;
}

TEST(DateTimeHelperTest, TheDefaultZoneIsLocalTime)
{
    const qint64 noon = 1797422400000; // 2026-12-16 12:00 UTC
    const int offset = QDateTime::fromMSecsSinceEpoch(noon, Qt::LocalTime).offsetFromUtc();
    EXPECT_EQ(DateTimeHelper::getDateTimeFormatFromMilliseconds(noon),
              DateTimeHelper::getDateTimeFormatFromMilliseconds(noon, QTimeZone(offset)));
}

// The status line's time reads on the same clock as the full date beside it ("... 02:04:05 PM - Capture
// failed at 02:04 PM").
TEST(DateTimeHelperTest, TheClockTimeIsTheFullDatesClock)
{
    const qint64 afternoon = 1797422400000 + (2 * 3600 + 4 * 60 + 5) * 1000;
    const QString full = *DateTimeHelper::getDateTimeFormatFromMilliseconds(afternoon);
    const QString clock = DateTimeHelper::clockTime(afternoon);
    EXPECT_EQ(clock.size(), 8) << clock.toStdString();
    EXPECT_EQ(full.mid(11, 5) + full.right(3), clock);
}

} // namespace
} // namespace brevalo
