#pragma once

#include "capture/screen_capturer_repository.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace brevalo {

class ScreenCaptureService;
class ScreenLockMonitor;

class ScreenCapturerRepositoryImpl : public ScreenCapturerRepository {
public:
    // documentsFolder: the user's documents folder, empty when unknown; currentMillis: the wall clock;
    // lockMonitor, where there is one, holds captures back while the screen is locked or switched off.
    ScreenCapturerRepositoryImpl(std::shared_ptr<ScreenCaptureService> service,
                                 std::function<QString()> documentsFolder, std::function<qint64()> currentMillis,
                                 std::shared_ptr<ScreenLockMonitor> lockMonitor = nullptr);

    QCoro::Task<Screenshot> captureScreen(QString assetId, int width) override;
    void prepareCapture() override;
    QCoro::Task<> requestAccess() override;
    QCoro::Task<bool> isAccessAllowed() override;
    void setUploadBlankFrames(bool upload) override { uploadBlankFrames_ = upload; }
    std::optional<HoldReason> heldBeforeCapture() override;
    qint64 heldProbeMs() const override;

    static constexpr int keptFiles = 5;
    // "<documents>/brevalo_screen_capture/Screenshots", with "\" on Windows.
    static QString captureFolder(const QString& documents);
    // Shrinks the capture to the width when it is wider, and writes it as PNG to the path; unless
    // `keepBlank`, a picture that is nearly all one colour is not written and false is returned.
    static bool keepCapture(const QImage& capture, const QString& path, int width, bool keepBlank = true);
    // Deletes all but the five files with the newest change time, never `inUse`; prints the listing.
    static void checkAndDeleteOldScreenshots(const QString& folder, const QString& inUse);

private:
    std::shared_ptr<ScreenCaptureService> service_;
    std::function<QString()> documentsFolder_;
    std::function<qint64()> currentMillis_;
    std::shared_ptr<ScreenLockMonitor> lockMonitor_;
    bool uploadBlankFrames_ = false;
};

} // namespace brevalo
