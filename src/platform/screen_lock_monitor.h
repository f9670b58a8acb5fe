#pragma once

#include <functional>

namespace brevalo {

// Whether the user's screen shows what the user works on: not while the session is locked or its screen
// saver runs, nor while the display is switched off. A capture then would put a locker or a black frame on
// the sign.
class ScreenLockMonitor {
public:
    enum class State { Shown, Locked, DisplayOff };

    virtual ~ScreenLockMonitor() = default;
    // The state now; cheap enough to ask before every capture.
    virtual State state() = 0;
    // Called on the event loop when the state may have changed (an unlock, say); replaces an earlier
    // handler. Changes that can only be asked for (a display's power) are not told.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

} // namespace brevalo
