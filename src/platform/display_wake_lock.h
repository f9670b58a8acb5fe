#pragma once

#include <QCoro/QCoroTask>

namespace brevalo {

// Keeps the display from sleeping for as long as the lock exists.
class DisplayWakeLock {
public:
    virtual ~DisplayWakeLock() = default;
    // Completes once the lock is held, or once it is known that this desktop offers none.
    virtual QCoro::Task<> enable() = 0;
};

} // namespace brevalo
