#pragma once

#include <functional>

#include "platform/display_choice.h"

#include <QImage>

#include <QCoro/QCoroTask>

namespace brevalo {

// The operating system's screen: the permission to record it, and a silent capture of the main display.
class ScreenCaptureService {
public:
    virtual ~ScreenCaptureService() = default;

    // True where the system has no such permission.
    virtual QCoro::Task<bool> isAccessAllowed() = 0;
    // Asks the system once; does not wait for the user's answer.
    virtual QCoro::Task<> requestAccess() = 0;
    // The main display in its native pixels, 32 bits a pixel; a null image when nothing was captured.
    // Implementations keep the UI thread free for all but a few milliseconds.
    virtual QCoro::Task<QImage> captureMainDisplay() = 0;
    // A capture follows shortly (the window is being hidden): whatever the capture needs that can be made
    // ready without the screen is made ready now, off the UI thread. The next capture uses it.
    virtual void prepareCapture() {}
    // How long after prepareCapture() the capture is worth making, when no window needs hiding first: what
    // the service needs to get ready. 0 when nothing is worth a wait.
    virtual qint64 preparationMs() const { return 0; }
    // How soon a capture that was held back is worth trying again at the soonest: a grab of the X server
    // costs a few milliseconds; a portal's capture opens a session that the desktop may show.
    virtual qint64 heldProbeMs() const { return 1000; }
    // Tells `drawn` once, on the event loop, when something is drawn on the screen; calling it again asks for
    // the next time (drawing in between is told at once). False where the platform cannot tell: the held
    // screen is then polled.
    virtual bool watchDrawing(std::function<void()> /*drawn*/) { return false; }
    virtual void stopWatchingDrawing() {}
    // Which display the captures take from now on; none: the primary one. Where the desktop asks the user
    // (a portal's dialog), the user's answer there decides instead.
    virtual void setDisplay(std::optional<DisplayIdentity>) {}
    // The display the latest capture took, and whether a chosen one was missing then.
    virtual DisplayPick lastDisplay() const { return {}; }
    // The display a capture would take now, as far as the program can tell before the capture: where the
    // desktop chooses (a portal), the one the latest capture took.
    virtual DisplayPick currentDisplay() const { return lastDisplay(); }
    // The connected displays that setDisplay() can choose from, in their native pixels; none where the
    // desktop asks the user instead.
    virtual QList<DisplayInfo> displays() const { return {}; }
};

} // namespace brevalo
