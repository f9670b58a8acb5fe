#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace brevalo {

// Whether an X screen locker holds the screen, known by what every locker does, whatever it shows (a colour, a
// picture, a clock) and whether or not it tells anyone: a window over the whole screen (to within a few pixels
// of its edges) that no window manager manages (override-redirect), while another client holds both the
// keyboard and the pointer. A grab alone (an
// open menu's) is no locker, nor is a full-screen window alone (a video player's, a kiosk browser's).
//
// Asked on a connection of its own: the grab it tries (and gives back at once when it succeeds) never touches
// the application's own grabs. It is tried only while such a window is on top, so nobody's focus moves
// otherwise.
class X11LockerProbe {
public:
    // The display named by DISPLAY, or the one given; without an X server it answers false.
    explicit X11LockerProbe(const QByteArray& display = {});
    ~X11LockerProbe();

    X11LockerProbe(const X11LockerProbe&) = delete;
    X11LockerProbe& operator=(const X11LockerProbe&) = delete;

    bool lockerShown();

private:
    // The topmost mapped window over the whole screen, if it is override-redirect.
    bool unmanagedWindowOnTop();
    bool keyboardHeldElsewhere();
    bool pointerHeldElsewhere();
    // Whether a grab's answer says another client holds it; one that we got is given back at once.
    bool heldElsewhere(std::uint8_t grabStatus, void (*giveBack)(xcb_connection_t*, std::uint32_t));
    void sync();

    xcb_connection_t* connection_ = nullptr;
    unsigned int root_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace brevalo
