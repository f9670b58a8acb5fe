#pragma once

#include "platform/capture_grant_store.h"
#include "platform/linux/pipewire_frame.h"
#include "platform/linux/screencast_portal.h"
#include "platform/screen_capture_service.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace brevalo {

// The screen on Wayland, where no program may read it directly: through the desktop's screen-cast portal
// and PipeWire. The user chooses the screen once ("Grant Access"); the portal's restore token, kept in the
// grant store, lets every later capture start a session without asking. Each capture opens a session,
// takes one frame and closes it again, so nothing streams between cycles and the desktop shows no
// "screen is shared" indicator then. A capture prepared ahead opens its session and stream then, so that
// the capture itself only takes the newest frame.
//
// The permission as the program sees it: allowed while a token is stored. A capture or a request that the
// desktop refuses (the user said no, or revoked the earlier choice and then said no, or the portal does not
// take the stored token) forgets the token.
class PortalScreenCaptureService : public ScreenCaptureService {
public:
    struct Timeouts {
        // For the user to answer the desktop's question after "Grant Access".
        std::chrono::milliseconds question{std::chrono::minutes(5)};
        // For each portal step of a capture; a capture that meets a question (a revoked token) waits this
        // long for the user, then counts as refused.
        std::chrono::milliseconds step{std::chrono::seconds(60)};
        // For the first frame once the stream is open: a compositor with nothing moving may take seconds
        // to send one.
        std::chrono::milliseconds frame{std::chrono::seconds(10)};
        // For the capture to come after it was prepared; then the session is closed (and the desktop's
        // indicator goes off).
        std::chrono::milliseconds prepared{std::chrono::seconds(10)};
    };

    explicit PortalScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants,
                                        QDBusConnection bus = QDBusConnection::sessionBus());
    PortalScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants, QDBusConnection bus, Timeouts timeouts);

    QCoro::Task<bool> isAccessAllowed() override;
    QCoro::Task<> requestAccess() override;
    QCoro::Task<QImage> captureMainDisplay() override;
    void prepareCapture() override;
    // The compositor's first frame of a new stream takes tens of milliseconds.
    qint64 preparationMs() const override { return 250; }
    // Each look opens a screen-cast session, which the desktop may announce: a blank screen is looked at
    // again twice a minute, not every second. A lock is told by the desktop and needs no look.
    qint64 heldProbeMs() const override { return 30000; }
    // The monitor that the latest session shared, where the portal told (else the frame's size); the user
    // chooses it in the desktop's dialog, never the program.
    DisplayPick lastDisplay() const override { return lastPick_; }

private:
    // A session and its stream, open for one capture.
    struct Opened {
        ScreenCastPortal::Session session;
        std::shared_ptr<PipeWireFrameStream> stream;
    };

    // Keeps the session's new token, or forgets the old one when the desktop refused.
    void remember(const ScreenCastPortal::Session& session);
    // A session restored from the stored token, with its stream running.
    QCoro::Task<std::shared_ptr<Opened>> open();
    // Ends a prepared session that no capture took.
    QCoro::Task<> abandon(QCoro::Task<std::shared_ptr<Opened>> opening);

    std::shared_ptr<CaptureGrantStore> grants_;
    ScreenCastPortal portal_;
    Timeouts timeouts_;
    DisplayPick lastPick_{std::nullopt, false, true};
    // The session of the capture prepared last, opening or open, until the capture takes it.
    std::optional<QCoro::Task<std::shared_ptr<Opened>>> prepared_;
    // Closes the prepared session when no capture takes it in time.
    QTimer unclaimed_;
};

} // namespace brevalo
