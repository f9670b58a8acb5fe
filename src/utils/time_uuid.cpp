#include "utils/time_uuid.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace brevalo {
namespace {

// 100-nanosecond intervals between the Gregorian reform (1582-10-15) and the Unix epoch.
constexpr quint64 gregorianOffset = 0x01B21DD213814000ULL;

} // namespace

TimeUuid::TimeUuid()
    : clockSequence_(quint16(QRandomGenerator::system()->generate() & 0x3FFF)),
      node_((QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFULL) | 0x010000000000ULL)
{}

QString TimeUuid::next()
{
    quint64 timestamp = quint64(QDateTime::currentMSecsSinceEpoch()) * 10000ULL + gregorianOffset;
    // Several identifiers within one millisecond, or a clock that went back: still unique.
    if (timestamp <= lastTimestamp_)
        timestamp = lastTimestamp_ + 1;
    lastTimestamp_ = timestamp;

    const quint32 timeLow = quint32(timestamp & 0xFFFFFFFFULL);
    const quint16 timeMid = quint16((timestamp >> 32) & 0xFFFF);
    const quint16 timeHighAndVersion = quint16(((timestamp >> 48) & 0x0FFF) | 0x1000);
    const quint16 clockSequence = quint16(clockSequence_ | 0x8000); // RFC 4122 variant
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(timeLow, 8, 16, QLatin1Char('0'))
        .arg(timeMid, 4, 16, QLatin1Char('0'))
        .arg(timeHighAndVersion, 4, 16, QLatin1Char('0'))
        .arg(clockSequence, 4, 16, QLatin1Char('0'))
        .arg(node_, 12, 16, QLatin1Char('0'));
}

} // namespace brevalo
