#pragma once

#include "data/models/asset.h"
#include "data/models/screenshot.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brevalo {

class AssetRepository;
class ScreenCapturerRepository;
class WindowService;
namespace rx {
class Scheduler;
}

// Captures the screen for an asset every snapshotDuration minutes and uploads each capture. A cycle:
// hide the window (unless the user closed it), wait 500 ms, capture, show the window again (also when
// the capture failed), report "uploading", upload, report "uploaded" or "upload failed". A tick that
// comes while a cycle runs is dropped. Cancelling stops the ticks at once and a running cycle at its
// next report: the step under way finishes, nothing more is reported.
class IntervalCaptureScreenUseCase : public std::enable_shared_from_this<IntervalCaptureScreenUseCase> {
public:
    static constexpr qint64 hideDelayMs = 500;
    // Minutes; far beyond any real period, and its milliseconds still far from overflowing.
    static constexpr qint64 kMaxSnapshotDuration = 1000000000;

    IntervalCaptureScreenUseCase(std::shared_ptr<ScreenCapturerRepository> screenCapturer,
                                 std::shared_ptr<AssetRepository> assetRepository,
                                 std::shared_ptr<WindowService> windowService, rx::Scheduler& scheduler);

    // Throws std::invalid_argument for an asset without snapshotDuration or with one that is negative or
    // above kMaxSnapshotDuration.
    rx::Stream<Screenshot> call(const Asset& asset);
    // True while the user has closed (hidden) the window: cycles then leave it alone.
    void onAppClose(bool closed) { appClosed_ = closed; }

    // 1280 for "720p", 2560 for "2K", 3840 for "4K" (exactly so), 1920 for anything else.
    static int snapshotWidth(const Asset& asset);

private:
    rx::Stream<Screenshot> captureScreenAndUpload(const Asset& asset);
    rx::Stream<Screenshot> backToBack(const Asset& asset);
    static QCoro::Task<> runCycle(std::shared_ptr<IntervalCaptureScreenUseCase> self, Asset asset,
                                  rx::Sink<Screenshot> sink);

    std::shared_ptr<ScreenCapturerRepository> screenCapturer_;
    std::shared_ptr<AssetRepository> assetRepository_;
    std::shared_ptr<WindowService> windowService_;
    rx::Scheduler& scheduler_;
    bool appClosed_ = false;
};

} // namespace brevalo
