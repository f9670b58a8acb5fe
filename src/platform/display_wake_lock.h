#pragma once

#include <QCoro/QCoroTask>

namespace brevalo {

// Keeps the display from sleeping: for the whole run where the desktop keeps a lock for us (a session's
// screen-saver service), and while captures are scheduled where the program must hold the display itself
// (the X server's own saver and power saving).
class DisplayWakeLock {
public:
    virtual ~DisplayWakeLock() = default;
    // Completes once the lock is held, or once it is known that this desktop offers none.
    virtual QCoro::Task<> enable() = 0;
    // Whether a capture schedule runs: while one does, the display must stay on even where nobody touches it.
    virtual void setCapturing(bool /*capturing*/) {}
};

} // namespace brevalo
