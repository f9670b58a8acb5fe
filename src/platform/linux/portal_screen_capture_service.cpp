#include "platform/linux/portal_screen_capture_service.h"

#include "platform/linux/pipewire_frame.h"
#include "utils/log_categories.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

#include <QCoro/QCoroFuture>

namespace brevalo {

PortalScreenCaptureService::PortalScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants, QDBusConnection bus)
    : PortalScreenCaptureService(std::move(grants), std::move(bus), Timeouts{})
{}

PortalScreenCaptureService::PortalScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants, QDBusConnection bus,
                                                       Timeouts timeouts)
    : grants_(std::move(grants)), portal_(std::move(bus)), timeouts_(timeouts)
{
    unclaimed_.setSingleShot(true);
    unclaimed_.setInterval(timeouts_.prepared);
    QObject::connect(&unclaimed_, &QTimer::timeout, &unclaimed_, [this] {
        if (!prepared_)
            return;
        auto opening = std::move(*prepared_);
        prepared_.reset();
        qCDebug(lcCapture) << "no capture came for the prepared screen-cast session: closing it";
        abandon(std::move(opening));
    });
}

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

QCoro::Task<std::shared_ptr<PortalScreenCaptureService::Opened>> PortalScreenCaptureService::open()
{
    using Outcome = ScreenCastPortal::Session::Outcome;
    auto opened = std::make_shared<Opened>();
    const std::optional<QString> token = grants_->load();
    auto starting = portal_.start(token, timeouts_.step);
    opened->session = co_await starting;
    ScreenCastPortal::Session& session = opened->session;
    // A question that a restored session would not have asked, left unanswered, counts as a refusal: the
    // program then shows that it needs the permission instead of asking again at every capture.
    if (session.outcome == Outcome::Unanswered)
        session.outcome = Outcome::Refused;
    else if (session.outcome == Outcome::Failed)
        qCWarning(lcCapture).noquote() << "the screen-cast portal:" << session.failure;
    remember(session);
    if (session.outcome != Outcome::Started)
        co_return opened;
    auto connecting = portal_.openPipeWireRemote(session.handle);
    // The stream keeps a descriptor of its own: the portal's may go with this frame.
    const std::optional<QDBusUnixFileDescriptor> remote = co_await connecting;
    if (remote)
        opened->stream = std::make_shared<PipeWireFrameStream>(remote->fileDescriptor(), session.nodeId);
    co_return opened;
}

void PortalScreenCaptureService::prepareCapture()
{
    // Without a grant the capture asks for none (it fails for the permission first): a session opened
    // here would put the desktop's question on screen.
    if (prepared_ || !grants_->load())
        return;
    prepared_.emplace(open());
    unclaimed_.start();
}

QCoro::Task<> PortalScreenCaptureService::abandon(QCoro::Task<std::shared_ptr<Opened>> opening)
{
    const auto opened = co_await opening;
    opened->stream.reset();
    if (opened->session.outcome == ScreenCastPortal::Session::Outcome::Started)
        portal_.close(opened->session.handle);
}

QCoro::Task<QImage> PortalScreenCaptureService::captureMainDisplay()
{
    using Outcome = ScreenCastPortal::Session::Outcome;
    QElapsedTimer elapsed;
    elapsed.start();
    const bool wasPrepared = prepared_.has_value();
    auto opening = wasPrepared ? std::move(*prepared_) : open();
    prepared_.reset();
    unclaimed_.stop();
    const std::shared_ptr<Opened> opened = co_await opening;
    const ScreenCastPortal::Session& session = opened->session;
    if (session.outcome != Outcome::Started)
        co_return QImage();
    const qint64 sessionMs = elapsed.elapsed();

    QImage image;
    if (opened->stream) {
        const auto frameTimeout = timeouts_.frame;
        // Closed on the worker once its frame is taken, where waiting for its thread blocks nobody. The
        // future is named: g++ 12 mishandles a temporary that lives across a co_await (the stream was
        // released twice).
        auto grabbing = QtConcurrent::run([stream = std::exchange(opened->stream, nullptr), frameTimeout]() mutable {
            PipeWireGrab newest = stream->newest(frameTimeout);
            stream.reset();
            return newest;
        });
        const PipeWireGrab grab = co_await grabbing;
        if (grab.image.isNull())
            qCWarning(lcCapture).noquote() << "no frame from the screen-cast stream:" << grab.failure;
        image = grab.image;
    }
    if (!image.isNull())
        lastPick_ =
            DisplayPick{DisplayInfo{{}, session.area.value_or(QRect(QPoint(), image.size())), false}, false, true};
    portal_.close(session.handle);
    // A prepared capture's session was opened ahead: its time here is the wait for what was not ready.
    qCDebug(lcCapture) << "portal capture: session" << sessionMs << "ms, in all" << elapsed.elapsed() << "ms"
                       << (wasPrepared ? "(prepared ahead)" : "(not prepared)");
    co_return image;
}

} // namespace brevalo
