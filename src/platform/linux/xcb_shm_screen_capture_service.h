#pragma once

#include "platform/screen_capture_service.h"

#include <QByteArray>
#include <QFuture>

#include <QRect>
#include <vector>

#include <memory>

struct xcb_connection_t;

namespace brevalo {

// A mapped X shared-memory segment.
struct ShmSegment;
class X11DamageWatch;

// Grabs the chosen display (the primary one unless told) through X shared memory on a worker thread: the server copies
// the frame into a segment we map, with no socket transfer and no work on the UI thread (17 ms for a 4K frame against
// 128 ms for Qt's grab). Without the extension (a remote display, some sandboxes) Qt's grab stands in.
// X11 has no recording permission.
class XcbShmScreenCaptureService : public ScreenCaptureService {
public:
    // The display named by DISPLAY, or the one given.
    explicit XcbShmScreenCaptureService(const QByteArray& display = {});
    ~XcbShmScreenCaptureService() override;

    QCoro::Task<bool> isAccessAllowed() override { co_return true; }
    QCoro::Task<> requestAccess() override { co_return; }
    QCoro::Task<QImage> captureMainDisplay() override;
    // Maps a segment for the next capture on a worker and has the X server fill it once, so the capture
    // writes into pages both sides have already touched (first-touch faults are half of a cold 4K grab).
    // Held only until that capture, which owns it from then on; nothing stays mapped between cycles.
    void prepareCapture() override;
    // The X server's DAMAGE reports on the root window, on a connection of their own.
    bool watchDrawing(std::function<void()> drawn) override;
    void stopWatchingDrawing() override;
    void setDisplay(std::optional<DisplayIdentity> display) override { chosen_ = std::move(display); }
    DisplayPick lastDisplay() const override { return lastPick_; }
    DisplayPick currentDisplay() const override;
    // Qt's screens, with the X server's exact rectangles of its RandR monitors.
    QList<DisplayInfo> displays() const override;

    // The grab itself, on the calling thread; null when shared memory cannot be used.
    QImage grab(const QRect& area) const;
    bool sharedMemoryAvailable() const { return connection_ != nullptr; }

private:
    // The chosen display's rectangle of the root window, in its native pixels; remembers the pick.
    QRect displayPixels();
    static QImage grabInto(xcb_connection_t* connection, unsigned int root, const QRect& area, ShmSegment* segment);
    // The segment made ready by prepareCapture(), if any.
    void releasePrepared();

    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<X11DamageWatch> damage_;
    QFuture<ShmSegment*> prepared_;
    // Releases of earlier preparations still under way.
    std::vector<QFuture<void>> releases_;
    // The grab on the worker, if one runs: the connection must outlive it, also when the program quits
    // in the middle of a capture.
    QFuture<QImage> grabbing_;
    unsigned int root_ = 0;
    std::optional<DisplayIdentity> chosen_;
    DisplayPick lastPick_;
};

} // namespace brevalo
