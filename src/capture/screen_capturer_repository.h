#pragma once

#include "data/models/capture_hold.h"
#include "data/models/screenshot.h"

#include <QCoro/QCoroTask>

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
    // Why a capture now would be held back without looking at the screen (locked, switched off), if so.
    virtual std::optional<HoldReason> heldBeforeCapture() { return std::nullopt; }
    // How soon a held capture is worth trying again, in milliseconds: as often as a capture is cheap.
    virtual qint64 heldProbeMs() const { return 1000; }
    // A capture follows shortly: lets the screen service get ready while the window goes away.
    virtual void prepareCapture() {}
    virtual QCoro::Task<> requestAccess() = 0;
    virtual QCoro::Task<bool> isAccessAllowed() = 0;
};

} // namespace brevalo
