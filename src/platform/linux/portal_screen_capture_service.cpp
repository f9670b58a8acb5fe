#include "platform/linux/portal_screen_capture_service.h"

#include "platform/linux/pipewire_frame.h"
#include "utils/log_categories.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace brevalo {

PortalScreenCaptureService::PortalScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants, QDBusConnection bus)
    : PortalScreenCaptureService(std::move(grants), std::move(bus), Timeouts{})
{}

PortalScreenCaptureService::PortalScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants, QDBusConnection bus,
                                                       Timeouts timeouts)
    : grants_(std::move(grants)), portal_(std::move(bus)), timeouts_(timeouts)
{}

QCoro::Task<bool> PortalScreenCaptureService::isAccessAllowed()
{
    co_return grants_->load().has_value();
}

void PortalScreenCaptureService::remember(const ScreenCastPortal::Session& session)
{
    using Outcome = ScreenCastPortal::Session::Outcome;
    if (session.outcome == Outcome::Refused) {
        qCWarning(lcCapture).noquote() << "the desktop refused the screen:" << session.failure;
        grants_->save(std::nullopt);
    } else if (session.outcome == Outcome::Started && !session.restoreToken.isEmpty()) {
        // Whatever came back replaces what was stored: a single-use token is spent now, and a portal
        // that hands the same one out again gets it back.
        grants_->save(session.restoreToken);
    }
}

QCoro::Task<> PortalScreenCaptureService::requestAccess()
{
    using Outcome = ScreenCastPortal::Session::Outcome;
    qCDebug(lcCapture) << "asking the desktop for the screen";
    const auto session = co_await portal_.start(std::nullopt, timeouts_.question);
    if (session.outcome == Outcome::Failed)
        qCWarning(lcCapture).noquote() << "the screen-cast portal:" << session.failure;
    else if (session.outcome == Outcome::Started && session.restoreToken.isEmpty())
        qCWarning(lcCapture) << "the screen-cast portal keeps no permission: every capture will ask";
    remember(session);
    // Only the permission was wanted; a session that did not start is closed already.
    if (session.outcome == Outcome::Started)
        portal_.close(session.handle);
}

QCoro::Task<QImage> PortalScreenCaptureService::captureMainDisplay()
{
    using Outcome = ScreenCastPortal::Session::Outcome;
    const auto token = grants_->load();
    QElapsedTimer elapsed;
    elapsed.start();
    auto session = co_await portal_.start(token, timeouts_.step);
    // A question that a restored session would not have asked, left unanswered, counts as a refusal: the
    // program then shows that it needs the permission instead of asking again at every capture.
    if (session.outcome == Outcome::Unanswered)
        session.outcome = Outcome::Refused;
    else if (session.outcome == Outcome::Failed)
        qCWarning(lcCapture).noquote() << "the screen-cast portal:" << session.failure;
    remember(session);
    if (session.outcome != Outcome::Started)
        co_return QImage();
    const qint64 sessionMs = elapsed.elapsed();

    QImage image;
    if (const auto remote = co_await portal_.openPipeWireRemote(session.handle)) {
        const int fd = remote->fileDescriptor();
        const quint32 node = session.nodeId;
        const auto frameTimeout = timeouts_.frame;
        // The descriptor stays open until the grab is over: `remote` lives on this frame.
        const PipeWireGrab grab =
            co_await QtConcurrent::run([fd, node, frameTimeout] { return grabPipeWireFrame(fd, node, frameTimeout); });
        if (grab.image.isNull())
            qCWarning(lcCapture).noquote() << "no frame from the screen-cast stream:" << grab.failure;
        image = grab.image;
    }
    if (!image.isNull())
        lastPick_ =
            DisplayPick{DisplayInfo{{}, session.area.value_or(QRect(QPoint(), image.size())), false}, false, true};
    portal_.close(session.handle);
    qCDebug(lcCapture) << "portal capture: session" << sessionMs << "ms, in all" << elapsed.elapsed() << "ms";
    co_return image;
}

} // namespace brevalo
