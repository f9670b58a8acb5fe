#pragma once

#include <QString>

namespace brevalo {

// Version-1 (time-based) UUIDs in their 36-character form. The node is a random 48-bit value with the
// multicast bit set (RFC 4122, 4.5), so that no network address of the computer goes out.
class TimeUuid {
public:
    TimeUuid();
    QString next();

private:
    quint64 lastTimestamp_ = 0;
    quint16 clockSequence_;
    quint64 node_;
};

} // namespace brevalo
