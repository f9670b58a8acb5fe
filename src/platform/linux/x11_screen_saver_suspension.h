#pragma once

#include "platform/display_wake_lock.h"

struct xcb_connection_t;

namespace brevalo {

// Holds off the X server's own screen saver and display power saving (DPMS) while captures are scheduled,
// with the MIT-SCREEN-SAVER extension's suspend request, as video players do: a kiosk on a plain X session
// has no desktop service to ask, and the server's saver would otherwise blank the screen after ten minutes
// of no input. The suspension belongs to the connection: it ends when captures stop, and with the program,
// whatever way it ends.
class X11ScreenSaverSuspension : public DisplayWakeLock {
public:
    // On the application's X connection (nothing where there is none), or on the one given.
    X11ScreenSaverSuspension();
    // The connection must outlive the object, which does not lift the suspension when it goes: the X server
    // does when the connection closes (the application's may be gone by then).
    explicit X11ScreenSaverSuspension(xcb_connection_t* connection);

    QCoro::Task<> enable() override { co_return; }
    void setCapturing(bool capturing) override;
    bool suspended() const { return suspended_; }

private:
    xcb_connection_t* connection_ = nullptr;
    bool supported_ = false;
    bool suspended_ = false;
};

} // namespace brevalo
