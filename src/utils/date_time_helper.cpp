#include "utils/date_time_helper.h"

#include <QDateTime>
#include <QLocale>

namespace brevalo {
namespace {

// The screens' clock: 12 hours with the English AM and PM markers, whatever the locale.
const QLocale clockLocale(QLocale::English, QLocale::UnitedStates);

std::optional<QString> format(const QDateTime& time)
{
    if (!time.isValid())
        return std::nullopt;
    return clockLocale.toString(time, QStringLiteral("yyyy/MM/dd hh:mm:ss AP"));
}

} // namespace

std::optional<QString> DateTimeHelper::getDateTimeFormatFromMilliseconds(qint64 milliseconds)
{
    return format(QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime));
}

QString DateTimeHelper::clockTime(qint64 milliseconds)
{
    return clockLocale.toString(QDateTime::fromMSecsSinceEpoch(milliseconds), QStringLiteral("hh:mm AP"));
}

std::optional<QString> DateTimeHelper::getDateTimeFormatFromMilliseconds(qint64 milliseconds, const QTimeZone& zone)
{
    return format(QDateTime::fromMSecsSinceEpoch(milliseconds, zone));
}

} // namespace brevalo
