#pragma once

#include "data/models/screenshot.h"

#include <QCoro/QCoroTask>

namespace brevalo {

// The screen and the capture files: permission, capture, scaling, and the folder's clean-up.
class ScreenCapturerRepository {
public:
    virtual ~ScreenCapturerRepository() = default;

    // Captures the main display, shrinks it to at most `width` pixels and keeps it as
    // "<assetId>_Screenshot-<ms>.png" in the capture folder. Raises CaptureScreenPermissionException
    // without the permission, CaptureScreenFailedException when nothing was captured, and the file
    // errors as they are.
    virtual QCoro::Task<Screenshot> captureScreen(QString assetId, int width) = 0;
    // A capture follows shortly: lets the screen service get ready while the window goes away.
    virtual void prepareCapture() {}
    virtual QCoro::Task<> requestAccess() = 0;
    virtual QCoro::Task<bool> isAccessAllowed() = 0;
};

} // namespace brevalo
