#pragma once

#include "data/models/capture_hold.h"
#include "data/models/screenshot.h"
#include "platform/display_choice.h"
#include "platform/window_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QRect>

#include <functional>
#include <optional>

namespace brevalo {

// The screen and the capture files: permission, capture, scaling, and the folder's clean-up.
class ScreenCapturerRepository {
public:
    virtual ~ScreenCapturerRepository() = default;

    // Captures the main display, shrinks it to at most `width` pixels and keeps it as
    // "<assetId>_Screenshot-<ms>.png" in the capture folder. Raises CaptureScreenPermissionException
    // without the permission, CaptureHeldException (and keeps no file) when the screen is locked or
    // switched off or the picture is blank, CaptureScreenFailedException when nothing was captured, and
    // the file errors as they are.
    virtual QCoro::Task<Screenshot> captureScreen(QString assetId, int width) = 0;
    // Whether a blank picture is kept and uploaded all the same (a dashboard that is one colour on
    // purpose); by default it is held back.
    virtual void setUploadBlankFrames(bool) {}
    // Whether a capture that looks like the latest one uploaded for the same asset is held back
    // (CaptureHeldException, Unchanged; no file kept) rather than uploaded again; off by default.
    virtual void setUploadOnlyChanged(bool) {}
    // The rest of that rule: the age (milliseconds) at which the sign's picture is replaced all the same, so
    // that the service can tell a live computer from a dead one, and areas of the screen whose changes do
    // not count (a clock in a corner), in the screen's pixels.
    virtual void setUnchangedRule(qint64 /*maxAgeMs*/, QList<QRect> /*ignored*/) {}
    // The capture went up to the sign: later ones are compared with it.
    virtual void captureUploaded(const Screenshot&) {}
    // The next capture is uploaded whatever it shows.
    virtual void forgetUploaded() {}
    // Why a capture now would be held back without looking at the screen (locked, switched off), if so.
    virtual std::optional<HoldReason> heldBeforeCapture() { return std::nullopt; }
    // How soon a held capture is worth trying again at the soonest, in milliseconds.
    virtual qint64 heldProbeMs() const { return 1000; }
    // While a capture is held back for `reason`: `changed` is told, on the event loop, when the screen may
    // show something else (drawing on it ends a blank screen or an X locker). False where such a change is
    // not told: the screen must be looked at to find out.
    virtual bool followHeld(HoldReason /*reason*/, std::function<void()> /*changed*/) { return false; }
    // Held no longer: nothing more is told.
    virtual void stopFollowingHeld() {}
    // Which display the captures take (none: the primary one) and which part of it (none: all of it, else
    // cut out before scaling; a region that the display does not hold fails the capture with a message).
    virtual void setDisplayChoice(const DisplayChoice&) {}
    // While the chosen display is not connected: whether the primary one is captured instead (without the
    // region, which is in the chosen one's pixels), or the captures are held back (DisplayMissing), as by
    // default.
    virtual void setPrimaryStandsIn(bool) {}
    virtual bool primaryStandsIn() const { return false; }
    // The display a capture would take now, and whether a chosen one is missing.
    virtual DisplayPick display() const { return {}; }
    // The displays that can be chosen; none where the desktop asks the user.
    virtual QList<DisplayInfo> displays() const { return {}; }
    // Whether the screen, as a capture at that width would take it now, is blank, looked at without hiding
    // the program's window: where the window is on the captured display is left out. Nothing is kept. False
    // when blank pictures are uploaded anyway and when the look fails (the capture finds out why).
    virtual QCoro::Task<bool> looksBlank(int /*width*/, std::optional<WindowArea> /*window*/) { co_return false; }
    // A capture follows shortly: lets the screen service get ready while the window goes away.
    virtual void prepareCapture() {}
    // How long the service would like between prepareCapture() and the capture when no window is hidden.
    virtual qint64 preparationMs() const { return 0; }
    virtual QCoro::Task<> requestAccess() = 0;
    virtual QCoro::Task<bool> isAccessAllowed() = 0;
};

} // namespace brevalo
