#include "utils/date_time_helper.h"

#include <QDateTime>
#include <QLocale>

namespace brevalo {
namespace {

std::optional<QString> format(const QDateTime& time)
{
    if (!time.isValid())
        return std::nullopt;
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("yyyy/MM/dd hh:mm:ss AP"));
}

} // namespace

std::optional<QString> DateTimeHelper::getDateTimeFormatFromMilliseconds(qint64 milliseconds)
{
    return format(QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime));
}

QString DateTimeHelper::clockTime(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("HH:mm"));
}

std::optional<QString> DateTimeHelper::getDateTimeFormatFromMilliseconds(qint64 milliseconds, const QTimeZone& zone)
{
    return format(QDateTime::fromMSecsSinceEpoch(milliseconds, zone));
}

} // namespace brevalo
