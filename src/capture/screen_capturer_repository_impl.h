#pragma once

#include "capture/screen_capturer_repository.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace brevalo {

class ScreenCaptureService;

class ScreenCapturerRepositoryImpl : public ScreenCapturerRepository {
public:
    // documentsFolder: the user's documents folder, empty when unknown; currentMillis: the wall clock.
    ScreenCapturerRepositoryImpl(std::shared_ptr<ScreenCaptureService> service,
                                 std::function<QString()> documentsFolder, std::function<qint64()> currentMillis);

    QCoro::Task<Screenshot> captureScreen(QString assetId, int width) override;
    void prepareCapture() override;
    QCoro::Task<> requestAccess() override;
    QCoro::Task<bool> isAccessAllowed() override;

    static constexpr int keptFiles = 5;
    // "<documents>/brevalo_screen_capture/Screenshots", with "\" on Windows.
    static QString captureFolder(const QString& documents);
    // Shrinks the capture to the width when it is wider, and writes it as PNG to the path.
    static void keepCapture(const QImage& capture, const QString& path, int width);
    // Deletes all but the five files with the newest change time, never `inUse`; prints the listing.
    static void checkAndDeleteOldScreenshots(const QString& folder, const QString& inUse);
    // A frame of one colour is what a locked or sleeping display gives.
    static bool looksBlank(const QImage& capture);

private:
    std::shared_ptr<ScreenCaptureService> service_;
    std::function<QString()> documentsFolder_;
    std::function<qint64()> currentMillis_;
};

} // namespace brevalo
