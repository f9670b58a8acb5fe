#pragma once

#include "data/models/asset.h"
#include "data/models/capture_hold.h"
#include "data/models/screenshot.h"
#include "platform/display_choice.h"
#include "utils/async_mutex.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace brevalo {

class AssetRepository;
class ScreenCapturerRepository;
class WindowService;
namespace rx {
class Scheduler;
}

// One capture cycle for an asset: hide the window if it is on screen, wait 500 ms, capture, show the
// window again (also when the capture failed), report "uploading", upload, report "uploaded" or "upload
// failed". The capture session decides when cycles run.
//
// Cycles never overlap: one that is asked for while another is still busy (a cancelled one finishing its
// step, say) waits for it. Cancelling a cycle stops it at its next report: the step under way finishes,
// nothing more is reported, and a cycle cancelled before its capture started does nothing at all.
class IntervalCaptureScreenUseCase : public std::enable_shared_from_this<IntervalCaptureScreenUseCase> {
public:
    static constexpr qint64 hideDelayMs = 500;
    // Minutes; far beyond any real period, and its milliseconds still far from overflowing.
    static constexpr qint64 kMaxSnapshotDuration = 1000000000;

    IntervalCaptureScreenUseCase(std::shared_ptr<ScreenCapturerRepository> screenCapturer,
                                 std::shared_ptr<AssetRepository> assetRepository,
                                 std::shared_ptr<WindowService> windowService, rx::Scheduler& scheduler);

    // The asset's period in milliseconds, 0 for back to back. Throws std::invalid_argument for an asset
    // without snapshotDuration or with one that is negative or above kMaxSnapshotDuration.
    static qint64 periodMs(const Asset& asset);
    // 1280 for "720p", 2560 for "2K", 3840 for "4K" (exactly so), 1920 for anything else.
    static int snapshotWidth(const Asset& asset);

    // At most two values (uploading, then uploaded or upload failed) and the end; a failed capture ends
    // with its error and no value, a held one with CaptureHeldException. Nothing runs until it is listened
    // to. A screen that is known to be locked or off is not captured, and the window stays where it is.
    // `lookFirst` (the screen was blank): while the window is on screen, the screen around it is looked at
    // first, and the window is hidden for a capture only when that shows something.
    rx::Stream<Screenshot> cycle(const Asset& asset, bool lookFirst = false);
    // How a held capture is tried again: absent for an unchanged screen, which waits for the next regular
    // capture. Otherwise in `pollMs` all the same, and sooner once `changed` is told (on the event loop) that
    // the screen may show something else, but not before `gapMs`. A blank screen is looked at around the window
    // while that is on screen; each time the look saw something that the capture then did not (the window's own
    // shadow, say), the gap doubles, up to a minute, so that the window is not hidden every second.
    struct HeldLook {
        qint64 pollMs = 0;
        qint64 gapMs = 0;
    };
    std::optional<HeldLook> followHeld(HoldReason reason, std::function<void()> changed);
    // Not held any more: nothing more is told.
    void stopFollowingHeld();
    // How soon a held screen whose change is told is looked at all the same (in case a report is lost), and
    // how often one whose change is not told is looked at.
    static constexpr qint64 toldHeldPollMs = 60 * 1000;
    static constexpr qint64 untoldHeldPollMs = 5 * 1000;
    static constexpr qint64 maxLookMs = 60 * 1000;
    void setUploadBlankFrames(bool on);
    // Whether a capture that looks like the sign's picture is held back rather than uploaded again.
    void setUploadOnlyChanged(bool on);
    // The next capture is uploaded whatever it shows.
    void uploadNextCapture();
    // What went wrong with the latest upload that failed (the stream tells only that it failed).
    const QString& lastUploadFailure() const { return lastUploadFailure_; }
    // Which display, and which part of it, the captures take.
    void setDisplayChoice(const DisplayChoice& choice);
    // The display a capture would take now; the displays that can be chosen (none where the desktop asks).
    DisplayPick display() const;
    // Whether the primary display is captured while the chosen one is missing.
    bool primaryStandsIn() const;
    QList<DisplayInfo> displays() const;

private:
    static QCoro::Task<> runCycle(std::shared_ptr<IntervalCaptureScreenUseCase> self, Asset asset,
                                  rx::Sink<Screenshot> sink, bool lookFirst);

    std::shared_ptr<ScreenCapturerRepository> screenCapturer_;
    std::shared_ptr<AssetRepository> assetRepository_;
    std::shared_ptr<WindowService> windowService_;
    rx::Scheduler& scheduler_;
    AsyncMutex cycleLock_;
    // Looks around the window in a row that saw something the capture then found blank.
    int misjudgedLooks_ = 0;
    QString lastUploadFailure_;
};

} // namespace brevalo
