#include "capture/screen_capturer_repository_impl.h"

#include "capture/blank_frame.h"
#include "capture/nearest_neighbour_scaler.h"
#include "capture/png_file_writer.h"
#include "data/exceptions/exceptions.h"
#include "platform/screen_capture_service.h"
#include "platform/screen_lock_monitor.h"
#include "utils/log_categories.h"
#include "utils/private_files.h"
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

// The pixels of the scaled picture that the scaler took from the area of the source: target column x takes
// source column ⌊x·W/w⌋, which lies in [a, b) exactly when x lies in [⌈a·w/W⌉, ⌈b·w/W⌉); rows alike.
QRect sampledArea(const QRect& area, QSize source, QSize target)
{
    const auto first = [](qint64 at, qint64 from, qint64 to) { return int((at * to + from - 1) / from); };
    const int left = first(area.left(), source.width(), target.width());
    const int right = first(area.left() + area.width(), source.width(), target.width());
    const int top = first(area.top(), source.height(), target.height());
    const int bottom = first(area.top() + area.height(), source.height(), target.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void logImage(const QImage& image)
{
    qCDebug(lcCapture).noquote() << "ScreenCapturerRepositoryImpl::keepCapture: pixels, width, height"
                                 << qint64(image.width()) * image.height() << image.width() << image.height();
}

} // namespace

ScreenCapturerRepositoryImpl::ScreenCapturerRepositoryImpl(std::shared_ptr<ScreenCaptureService> service,
                                                           std::function<QString()> documentsFolder,
                                                           std::function<qint64()> currentMillis,
                                                           std::shared_ptr<ScreenLockMonitor> lockMonitor)
    : service_(std::move(service)), documentsFolder_(std::move(documentsFolder)),
      currentMillis_(std::move(currentMillis)), lockMonitor_(std::move(lockMonitor))
{}

QString ScreenCapturerRepositoryImpl::captureFolder(const QString& documents)
{
    // One separator throughout, the system's: the documents folder comes from Qt with "/" on Windows too.
    const QChar separator = QDir::separator();
    return QDir::toNativeSeparators(documents) + separator + QStringLiteral("brevalo_screen_capture") + separator +
           QStringLiteral("Screenshots");
}

KeptCapture ScreenCapturerRepositoryImpl::keepCapture(const QImage& capture, const QString& path, int width,
                                                      const KeepRules& rules)
{
    logImage(capture);
    // The region is cut out before anything else: the sign shows it alone, scaled to its width.
    const QImage source = rules.region ? capture.copy(*rules.region) : capture;
    // Never enlarged: a capture as wide as the target or narrower is kept as it came.
    const QImage kept = source.width() > width ? NearestNeighbourScaler::scale(source, width) : source;
    if (kept.width() != source.width())
        logImage(kept);
    KeptCapture result;
    if (!rules.keepBlank && BlankFrame::isBlank(kept)) {
        result.held = HoldReason::Blank;
        return result;
    }
    if (rules.thumbnail || rules.unchangedFrom) {
        // The ignored areas are the display's, the region's are where they meet it.
        const QPoint origin = rules.region ? rules.region->topLeft() : QPoint();
        QList<QRect> ignored;
        for (const QRect& displayArea : rules.ignored) {
            const QRect area = displayArea.translated(-origin).intersected(source.rect());
            if (!area.isEmpty())
                ignored << sampledArea(area, source.size(), kept.size());
        }
        result.thumbnail = FrameThumbnail::of(kept, ignored);
        if (rules.unchangedFrom && result.thumbnail.looksLike(*rules.unchangedFrom)) {
            result.held = HoldReason::Unchanged;
            return result;
        }
    }
    PngFileWriter::write(kept, path);
    return result;
}

bool ScreenCapturerRepositoryImpl::blankCapture(const QImage& capture, int width, const std::optional<QRect>& region,
                                                const QRect& leftOut)
{
    const QImage source = region ? capture.copy(*region) : capture;
    const QImage kept = source.width() > width ? NearestNeighbourScaler::scale(source, width) : source;
    const QRect inSource = leftOut.translated(region ? -region->topLeft() : QPoint()).intersected(source.rect());
    return BlankFrame::isBlank(kept, inSource.isEmpty() ? QRect() : sampledArea(inSource, source.size(), kept.size()));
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

bool ScreenCapturerRepositoryImpl::chosenMissing(const DisplayPick& pick) const
{
    // Where the desktop chooses (a portal), a choice stored on another desktop names nothing here.
    return choice_.display && pick.missing && !pick.chosenByDesktop;
}

std::optional<HoldReason> ScreenCapturerRepositoryImpl::heldBeforeCapture()
{
    if (lockMonitor_) {
        switch (lockMonitor_->state()) {
        case ScreenLockMonitor::State::Locked:
            return HoldReason::Locked;
        case ScreenLockMonitor::State::DisplayOff:
            return HoldReason::DisplayOff;
        case ScreenLockMonitor::State::Shown:
            break;
        }
    }
    if (!primaryStandsIn_ && chosenMissing(service_->currentDisplay()))
        return HoldReason::DisplayMissing;
    return std::nullopt;
}

qint64 ScreenCapturerRepositoryImpl::heldProbeMs() const
{
    return service_->heldProbeMs();
}

bool ScreenCapturerRepositoryImpl::followHeld(HoldReason reason, std::function<void()> changed)
{
    switch (reason) {
    case HoldReason::Blank:
    case HoldReason::Locked:
        return service_->watchDrawing(std::move(changed));
    case HoldReason::DisplayMissing:
        service_->stopWatchingDrawing();
        return true;
    case HoldReason::DisplayOff:
    case HoldReason::NoPermission:
    case HoldReason::Unchanged:
        break;
    }
    service_->stopWatchingDrawing();
    return false;
}

void ScreenCapturerRepositoryImpl::stopFollowingHeld()
{
    service_->stopWatchingDrawing();
}

void ScreenCapturerRepositoryImpl::prepareCapture()
{
    service_->prepareCapture();
}

qint64 ScreenCapturerRepositoryImpl::preparationMs() const
{
    return service_->preparationMs();
}

QCoro::Task<Screenshot> ScreenCapturerRepositoryImpl::captureScreen(QString assetId, int width)
{
    auto checking = service_->isAccessAllowed();
    const bool allowed = co_await checking;
    qCDebug(lcCapture) << "ScreenCapturerRepositoryImpl::captureScreen" << allowed;
    if (!allowed)
        throw CaptureScreenPermissionException();

    if (const std::optional<HoldReason> held = heldBeforeCapture())
        throw CaptureHeldException(*held);

    const QString documents = documentsFolder_();
    if (documents.isEmpty())
        throw std::runtime_error("The documents folder is unavailable");
    const qint64 time = currentMillis_();
    const QString folder = captureFolder(documents);
    const QString path = folder + QDir::separator() + fileNameStem(assetId) + QStringLiteral("_Screenshot-") +
                         QString::number(time) + QStringLiteral(".png");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create the capture folder " + folder.toStdString());
    makePrivate(folder);

    auto capturing = service_->captureMainDisplay();
    const QImage capture = co_await capturing;
    if (capture.isNull())
        throw CaptureScreenFailedException();
    // The chosen display went between the look above and the grab: another display's picture never goes up
    // in its place unless the administrator asked for that, and then whole (the region is the chosen one's).
    std::optional<QRect> region = choice_.region;
    if (chosenMissing(service_->lastDisplay())) {
        if (!primaryStandsIn_)
            throw CaptureHeldException(HoldReason::DisplayMissing);
        region.reset();
    }
    // A region set for another display, or before the display's resolution changed: nothing of it is cut
    // out on a guess, and the status says why.
    if (region && !capture.rect().contains(*region)) {
        const std::optional<DisplayInfo> used = service_->lastDisplay().display;
        throw std::runtime_error(
            "The " +
            regionOutsideText(*region, used ? used->identity : DisplayIdentity{}, capture.size()).toStdString());
    }
    KeepRules rules;
    rules.region = region;
    rules.keepBlank = uploadBlankFrames_;
    rules.thumbnail = uploadOnlyChanged_;
    rules.ignored = ignoredAreas_;
    // Compared with the sign's picture of this asset until that is too old (or the clock went back past it).
    if (uploadOnlyChanged_ && uploaded_ && uploaded_->assetId == assetId && time >= uploaded_->at &&
        time - uploaded_->at < maxUnchangedMs_)
        rules.unchangedFrom = uploaded_->thumbnail;
    // Scaling and encoding a 4K frame take tens of milliseconds: never on the UI thread.
    auto keeping = QtConcurrent::run([capture, path, width, rules = std::move(rules)]() {
        std::pair<KeptCapture, std::exception_ptr> result;
        try {
            result.first = keepCapture(capture, path, width, rules);
        } catch (...) {
            result.second = std::current_exception();
        }
        return result;
    });
    const auto [kept, failure] = co_await keeping;
    if (failure)
        std::rethrow_exception(failure);
    if (kept.held)
        throw CaptureHeldException(*kept.held);
    if (!kept.thumbnail.isNull())
        lastKept_ = std::make_pair(path, SignPicture{assetId, kept.thumbnail, time});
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

QCoro::Task<bool> ScreenCapturerRepositoryImpl::looksBlank(int width, std::optional<WindowArea> window)
{
    if (uploadBlankFrames_)
        co_return false;
    auto capturing = service_->captureMainDisplay();
    const QImage capture = co_await capturing;
    std::optional<QRect> region = choice_.region;
    if (chosenMissing(service_->lastDisplay())) {
        if (!primaryStandsIn_)
            co_return false;
        region.reset();
    }
    if (capture.isNull() || (region && !capture.rect().contains(*region)))
        co_return false;
    // The window counts where it is on the display that was captured; a display of no name is the only one.
    QRect leftOut;
    const std::optional<DisplayInfo> used = service_->lastDisplay().display;
    if (window && (!used || used->identity.name.isEmpty() || used->identity.name == window->screen))
        leftOut = window->pixels.adjusted(-windowMargin, -windowMargin, windowMargin, windowMargin);
    auto judging =
        QtConcurrent::run([capture, width, region, leftOut] { return blankCapture(capture, width, region, leftOut); });
    co_return co_await judging;
}

void ScreenCapturerRepositoryImpl::setDisplayChoice(const DisplayChoice& choice)
{
    // A picture of another display or of another part of it is nothing to compare the next capture with.
    if (choice.display != choice_.display || choice.region != choice_.region)
        uploaded_.reset();
    choice_ = choice;
    service_->setDisplay(choice.display);
}

DisplayPick ScreenCapturerRepositoryImpl::display() const
{
    return service_->currentDisplay();
}

QList<DisplayInfo> ScreenCapturerRepositoryImpl::displays() const
{
    return service_->displays();
}

void ScreenCapturerRepositoryImpl::setUploadOnlyChanged(bool on)
{
    // Uploads made while it was off were not looked at: the sign may have any of them.
    if (on != uploadOnlyChanged_)
        uploaded_.reset();
    uploadOnlyChanged_ = on;
}

void ScreenCapturerRepositoryImpl::setUnchangedRule(qint64 maxAgeMs, QList<QRect> ignored)
{
    maxUnchangedMs_ = maxAgeMs;
    ignoredAreas_ = std::move(ignored);
    uploaded_.reset();
}

void ScreenCapturerRepositoryImpl::captureUploaded(const Screenshot& screenshot)
{
    if (lastKept_ && lastKept_->first == screenshot.path())
        uploaded_ = lastKept_->second;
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
