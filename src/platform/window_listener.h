#pragma once

namespace brevalo {

// Events of the program's one window. Only close and focus are acted on; the service delivers the
// others to nobody.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    // A close request (the title bar's close button, Alt+F4, the window manager).
    virtual void onWindowClose() = 0;
    virtual void onWindowFocus() = 0;
};

} // namespace brevalo
