#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QRect>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace brevalo {

// The desktop's screen-cast portal (org.freedesktop.portal.ScreenCast on the session bus): a session that
// shares one monitor, restored from an earlier choice of the user where the portal still accepts it.
class ScreenCastPortal {
public:
    struct Session {
        enum class Outcome {
            Started,
            // The user said no (or the desktop did for them), or the portal rejected the restore token: an
            // earlier permission is gone.
            Refused,
            // The desktop asked the user, who did not answer in time.
            Unanswered,
            // The portal is missing, broke the protocol or did not answer a step before the question in
            // time.
            Failed,
        };
        Outcome outcome = Outcome::Failed;
        QString failure;
        // The portal's session object; empty when none was made.
        QString handle;
        quint32 nodeId = 0;
        // Where the shared monitor is on the desktop, in its pixels, when the portal tells.
        std::optional<QRect> area;
        // The token for the next session without asking; empty when the portal keeps nothing. Some
        // portals hand out a new single-use token with every session, others the same one again.
        QString restoreToken;
    };

    explicit ScreenCastPortal(QDBusConnection bus = QDBusConnection::sessionBus());

    // Whether a screen-cast portal answers on the bus within the time, and its interface version (0 when
    // none answers). Blocks the calling thread.
    static uint version(const QDBusConnection& bus, std::chrono::milliseconds timeout);

    // Creates a session for one monitor, with the pointer left out of the picture where the portal can,
    // restored from the token when given and accepted, otherwise the desktop asks the user; waits up to the
    // time-out for each answer. A session that did not start is closed again. A token that the portal
    // refuses to read (not one of its own) ends the session as refused, not failed: it will never be
    // accepted, and trying it again at every capture would only fail every capture.
    QCoro::Task<Session> start(std::optional<QString> restoreToken, std::chrono::milliseconds timeout);
    // The connection to PipeWire that shows the session's stream.
    QCoro::Task<std::optional<QDBusUnixFileDescriptor>> openPipeWireRemote(const QString& sessionHandle);
    // Ends the session: the stream stops and the desktop's sharing indicator goes off.
    void close(const QString& sessionHandle);

private:
    struct Answer {
        // 0 success, 1 cancelled by the user, 2 ended otherwise; absent when no answer came.
        std::optional<uint> code;
        QVariantMap results;
        QString failure;
        bool timedOut = false;
        // The D-Bus error's name when the call itself was refused.
        QString errorName;
    };
    static Answer failure(const QString& why);
    // The session that ends at a step whose answer was not a success; closed if the portal made one.
    Session ended(Session session, const QString& method, const Answer& answer);
    QCoro::Task<Answer> request(const QString& method, QVariantList arguments, std::chrono::milliseconds timeout);
    QString newToken();
    // The pointer modes the portal offers (a bit mask; 0 when it does not say), asked once.
    QCoro::Task<uint> cursorModes();

    QDBusConnection bus_;
    uint tokens_ = 0;
    std::optional<uint> cursorModes_;
};

// Waits for the Response signal of one portal request.
class PortalRequestWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void answered(uint code, const QVariantMap& results);

public Q_SLOTS:
    void onResponse(uint code, const QVariantMap& results) { Q_EMIT answered(code, results); }
};

} // namespace brevalo
