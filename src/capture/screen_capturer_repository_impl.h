#pragma once

#include "capture/frame_thumbnail.h"
#include "capture/screen_capturer_repository.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace brevalo {

class ScreenCaptureService;
class ScreenLockMonitor;

// How a capture is judged before it is kept.
struct KeepRules {
    // Unless set, a picture that is nearly all one colour is held back.
    bool keepBlank = true;
    // The thumbnail of the picture the sign has: a capture that looks like it is held back.
    std::optional<FrameThumbnail> unchangedFrom;
    // Whether the kept capture's thumbnail is wanted (to compare later captures with).
    bool thumbnail = false;
    // Areas of the capture whose changes do not count, in its pixels (before scaling).
    QList<QRect> ignored;
    // The part of the capture that is kept, in its pixels; it must lie within the capture.
    std::optional<QRect> region;
};

// What became of a capture: held back, or written with its thumbnail (when one was wanted).
struct KeptCapture {
    std::optional<HoldReason> held;
    FrameThumbnail thumbnail;
};

class ScreenCapturerRepositoryImpl : public ScreenCapturerRepository {
public:
    // documentsFolder: the user's documents folder, empty when unknown; currentMillis: the wall clock;
    // lockMonitor, where there is one, holds captures back while the screen is locked or switched off.
    ScreenCapturerRepositoryImpl(std::shared_ptr<ScreenCaptureService> service,
                                 std::function<QString()> documentsFolder, std::function<qint64()> currentMillis,
                                 std::shared_ptr<ScreenLockMonitor> lockMonitor = nullptr);

    QCoro::Task<Screenshot> captureScreen(QString assetId, int width) override;
    QCoro::Task<bool> looksBlank(int width, std::optional<WindowArea> window) override;
    void prepareCapture() override;
    qint64 preparationMs() const override;
    QCoro::Task<> requestAccess() override;
    QCoro::Task<bool> isAccessAllowed() override;
    void setUploadBlankFrames(bool upload) override { uploadBlankFrames_ = upload; }
    void setUploadOnlyChanged(bool on) override;
    void setUnchangedRule(qint64 maxAgeMs, QList<QRect> ignored) override;
    void captureUploaded(const Screenshot& screenshot) override;
    void forgetUploaded() override { uploaded_.reset(); }
    std::optional<HoldReason> heldBeforeCapture() override;
    // Blank and locked screens are told by the screen service's drawing reports where it has them, locks also
    // by the lock monitor, a missing display by the displays' own signals; only a display switched off, a
    // permission and a service without reports are polled.
    qint64 heldProbeMs() const override;
    bool followHeld(HoldReason reason, std::function<void()> changed) override;
    void stopFollowingHeld() override;
    void setDisplayChoice(const DisplayChoice& choice) override;
    void setPrimaryStandsIn(bool standsIn) override { primaryStandsIn_ = standsIn; }
    bool primaryStandsIn() const override { return primaryStandsIn_; }
    DisplayPick display() const override;
    QList<DisplayInfo> displays() const override;

    static constexpr int keptFiles = 5;
    // Around the window's frame, what a look at the screen also leaves out: a compositor's shadow, a
    // rounding of its place to pixels.
    static constexpr int windowMargin = 32;
    static constexpr qint64 defaultMaxUnchangedMs = 60 * 60 * 1000;
    // "<documents>/brevalo_screen_capture/Screenshots", with "\" on Windows.
    static QString captureFolder(const QString& documents);
    // Cuts the rules' region out of the capture, shrinks it to the width when it is wider, and writes it as
    // PNG to the path, unless the rules hold it back (then nothing is written). Blank and unchanged are
    // judged on the scaled picture: what the sign would show, at a quarter of the cost for a 4K screen.
    static KeptCapture keepCapture(const QImage& capture, const QString& path, int width, const KeepRules& rules = {});
    // Whether the capture would be held back as blank, with the rules' region cut out and scaled to the width,
    // and the area (in the capture's pixels) left out.
    static bool blankCapture(const QImage& capture, int width, const std::optional<QRect>& region,
                             const QRect& leftOut);
    // Deletes all but the five files with the newest change time, never `inUse`; prints the listing.
    static void checkAndDeleteOldScreenshots(const QString& folder, const QString& inUse);

private:
    std::shared_ptr<ScreenCaptureService> service_;
    std::function<QString()> documentsFolder_;
    std::function<qint64()> currentMillis_;
    std::shared_ptr<ScreenLockMonitor> lockMonitor_;
    bool uploadBlankFrames_ = false;
    DisplayChoice choice_;
    bool primaryStandsIn_ = false;
    // Whether the pick leaves the chosen display out (missing, and not chosen by the desktop).
    bool chosenMissing(const DisplayPick& pick) const;

    // A picture as the sign has it (or would, once uploaded).
    struct SignPicture {
        QString assetId;
        FrameThumbnail thumbnail;
        // The capture's time, milliseconds since the epoch.
        qint64 at = 0;
    };
    bool uploadOnlyChanged_ = false;
    qint64 maxUnchangedMs_ = defaultMaxUnchangedMs;
    QList<QRect> ignoredAreas_;
    std::optional<SignPicture> uploaded_;
    // The latest capture kept, by its path, until its upload is reported.
    std::optional<std::pair<QString, SignPicture>> lastKept_;
};

} // namespace brevalo
