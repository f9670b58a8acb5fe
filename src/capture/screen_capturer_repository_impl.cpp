#include "capture/screen_capturer_repository_impl.h"

#include "capture/nearest_neighbour_scaler.h"
#include "capture/png_file_writer.h"
#include "data/exceptions/exceptions.h"
#include "platform/screen_capture_service.h"
#include "utils/log_categories.h"
#include "utils/standard_output.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <exception>

namespace brevalo {
namespace {

// Only the program's own files are ever trimmed from the capture folder: "<id>_Screenshot-<millis>.png".
const QRegularExpression captureFileName(QStringLiteral(R"(^[A-Za-z0-9_-]+_Screenshot-\d+\.png$)"));

// The asset's identifier as it may stand in a file name: as it is when it is a plain identifier, otherwise
// (a path separator, "..", anything else a service could send) a digest of it.
QString fileNameStem(const QString& assetId)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    if (plain.match(assetId).hasMatch())
        return assetId;
    return QStringLiteral("asset-") +
           QString::fromLatin1(QCryptographicHash::hash(assetId.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

void logImage(const QImage& image)
{
    qCDebug(lcCapture).noquote() << "ScreenCapturerRepositoryImpl::keepCapture: pixels, width, height"
                                 << qint64(image.width()) * image.height() << image.width() << image.height();
}

} // namespace

ScreenCapturerRepositoryImpl::ScreenCapturerRepositoryImpl(std::shared_ptr<ScreenCaptureService> service,
                                                           std::function<QString()> documentsFolder,
                                                           std::function<qint64()> currentMillis)
    : service_(std::move(service)), documentsFolder_(std::move(documentsFolder)),
      currentMillis_(std::move(currentMillis))
{}

QString ScreenCapturerRepositoryImpl::captureFolder(const QString& documents)
{
    const QChar separator = QDir::separator();
    return documents + separator + QStringLiteral("brevalo_screen_capture") + separator + QStringLiteral("Screenshots");
}

bool ScreenCapturerRepositoryImpl::looksBlank(const QImage& capture)
{
    if (capture.isNull())
        return true;
    // A grid of samples is enough: any real desktop has more than one colour somewhere on it.
    const QRgb first = capture.pixel(0, 0) & RGB_MASK;
    for (int y = 0; y < capture.height(); y += qMax(1, capture.height() / 64)) {
        for (int x = 0; x < capture.width(); x += qMax(1, capture.width() / 64)) {
            if ((capture.pixel(x, y) & RGB_MASK) != first)
                return false;
        }
    }
    return true;
}

void ScreenCapturerRepositoryImpl::keepCapture(const QImage& capture, const QString& path, int width)
{
    logImage(capture);
    if (capture.width() > width) {
        const QImage scaled = NearestNeighbourScaler::scale(capture, width);
        PngFileWriter::write(scaled, path);
        logImage(scaled);
    } else {
        // Never enlarged: a capture as wide as the target or narrower is kept as it came.
        PngFileWriter::write(capture, path);
    }
}

void ScreenCapturerRepositoryImpl::checkAndDeleteOldScreenshots(const QString& folder, const QString& inUse)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    files.removeIf([](const QFileInfo& file) { return !captureFileName.match(file.fileName()).hasMatch(); });
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.metadataChangeTime() > b.metadataChangeTime();
    });
    for (const QFileInfo& file : files)
        printLine("brevalo.capture",
                  QStringLiteral("File: '") + QDir::toNativeSeparators(file.absoluteFilePath()) + u'\'');
    const QString keep = QFileInfo(inUse).absoluteFilePath();
    for (qsizetype i = keptFiles; i < files.size(); ++i) {
        if (files.at(i).absoluteFilePath() != keep)
            QFile::remove(files.at(i).absoluteFilePath());
    }
}

void ScreenCapturerRepositoryImpl::prepareCapture()
{
    service_->prepareCapture();
}

QCoro::Task<Screenshot> ScreenCapturerRepositoryImpl::captureScreen(QString assetId, int width)
{
    auto checking = service_->isAccessAllowed();
    const bool allowed = co_await checking;
    qCDebug(lcCapture) << "ScreenCapturerRepositoryImpl::captureScreen" << allowed;
    if (!allowed)
        throw CaptureScreenPermissionException();

    const QString documents = documentsFolder_();
    if (documents.isEmpty())
        throw std::runtime_error("The documents folder is unavailable");
    const qint64 time = currentMillis_();
    const QString folder = captureFolder(documents);
    const QString path = folder + QDir::separator() + fileNameStem(assetId) + QStringLiteral("_Screenshot-") +
                         QString::number(time) + QStringLiteral(".png");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create the capture folder " + folder.toStdString());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    auto capturing = service_->captureMainDisplay();
    const QImage capture = co_await capturing;
    if (capture.isNull())
        throw CaptureScreenFailedException();
    if (looksBlank(capture))
        qCWarning(lcCapture) << "the capture is of one colour; the display may be locked or asleep";

    // Scaling and encoding a 4K frame take a few hundred milliseconds: never on the UI thread.
    auto keeping = QtConcurrent::run([capture, path, width]() -> std::exception_ptr {
        try {
            keepCapture(capture, path, width);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr failure = co_await keeping;
    if (failure)
        std::rethrow_exception(failure);
    qCDebug(lcCapture) << "ScreenCapturerRepositoryImpl::captureScreen" << path;

    // The clean-up goes its own way; it cannot fail the capture, and it spares the file just kept,
    // which is about to be uploaded.
    QThreadPool::globalInstance()->start([folder, path] {
        try {
            checkAndDeleteOldScreenshots(folder, path);
        } catch (...) {
        }
    });
    co_return Screenshot::of(path, time);
}

QCoro::Task<> ScreenCapturerRepositoryImpl::requestAccess()
{
    return service_->requestAccess();
}

QCoro::Task<bool> ScreenCapturerRepositoryImpl::isAccessAllowed()
{
    return service_->isAccessAllowed();
}

} // namespace brevalo
