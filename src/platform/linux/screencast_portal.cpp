#include "platform/linux/screencast_portal.h"

#include "utils/log_categories.h"

#include <QCoro/QCoroDBusPendingReply>
#include <QCoro/QCoroSignal>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>

#include <memory>

namespace brevalo {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenCastInterface = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// Named here, and argument lists built before the call, rather than in the coroutines: g++ 12 cannot keep a
// temporary array (a literal's, an initializer list's) alive across a suspension.
const QString createSessionMethod = QStringLiteral("CreateSession");
const QString selectSourcesMethod = QStringLiteral("SelectSources");
const QString startMethod = QStringLiteral("Start");
const QString sessionHandleKey = QStringLiteral("session_handle");
const QString streamsKey = QStringLiteral("streams");
const QString restoreTokenKey = QStringLiteral("restore_token");
const QString noSessionHandle = QStringLiteral("no session handle");
const QString noStream = QStringLiteral("no stream");

// Sources: monitors; persistence: until the user revokes it; the pointer: not drawn.
constexpr uint monitorSource = 1;
constexpr uint persistUntilRevoked = 2;
constexpr uint cursorHidden = 1;
// What the portal answers for a restore token that it cannot read (one it did not hand out).
const QString invalidArgumentError = QStringLiteral("org.freedesktop.portal.Error.InvalidArgument");

// A stream property of two numbers, (ii).
std::optional<QPoint> pairOf(const QVariant& value)
{
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    int first = 0;
    int second = 0;
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return QPoint(first, second);
}

std::optional<QRect> areaOf(const QVariantMap& properties)
{
    const std::optional<QPoint> size = pairOf(properties.value(QStringLiteral("size")));
    if (!size || size->x() <= 0 || size->y() <= 0)
        return std::nullopt;
    const QPoint position = pairOf(properties.value(QStringLiteral("position"))).value_or(QPoint());
    return QRect(position, QSize(size->x(), size->y()));
}

// The first stream in the Start answer's "streams" (a(ua{sv})): its node, and where the shared monitor is on
// the desktop when the portal tells ("position" and "size", each (ii)).
std::optional<std::pair<quint32, std::optional<QRect>>> firstStream(const QVariant& streams)
{
    if (!streams.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = streams.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType)
        return std::nullopt;
    std::optional<std::pair<quint32, std::optional<QRect>>> first;
    argument.beginArray();
    while (!argument.atEnd()) {
        quint32 id = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> id >> properties;
        argument.endStructure();
        if (!first)
            first = std::make_pair(id, areaOf(properties));
    }
    argument.endArray();
    return first;
}

QVariantMap createOptions(const QString& sessionToken)
{
    return {{QStringLiteral("session_handle_token"), sessionToken}};
}

QVariantMap selectOptions(const std::optional<QString>& restoreToken, uint cursorModes)
{
    QVariantMap options{{QStringLiteral("types"), QVariant::fromValue(monitorSource)},
                        {QStringLiteral("multiple"), false},
                        {QStringLiteral("persist_mode"), QVariant::fromValue(persistUntilRevoked)}};
    // A pointer on the sign is noise; the X11 grab has none either. A portal refuses a mode it lacks.
    if (cursorModes & cursorHidden)
        options.insert(QStringLiteral("cursor_mode"), QVariant::fromValue(cursorHidden));
    if (restoreToken && !restoreToken->isEmpty())
        options.insert(QStringLiteral("restore_token"), *restoreToken);
    return options;
}

QString textOf(const QVariant& value)
{
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.userType() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

ScreenCastPortal::ScreenCastPortal(QDBusConnection bus) : bus_(std::move(bus)) {}

uint ScreenCastPortal::version(const QDBusConnection& bus, std::chrono::milliseconds timeout)
{
    if (!bus.isConnected())
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << screenCastInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(call, QDBus::Block, int(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}

QString ScreenCastPortal::newToken()
{
    // Unique within this connection; the random part keeps a token from an earlier run's request apart.
    return QStringLiteral("brevalo%1_%2").arg(++tokens_).arg(QRandomGenerator::global()->generate());
}

QCoro::Task<ScreenCastPortal::Answer> ScreenCastPortal::request(const QString& method, QVariantList arguments,
                                                                std::chrono::milliseconds timeout)
{
    // The answer comes as a signal on a request object whose path the portal derives from our name and
    // the handle token: we listen before asking, or a quick answer would be missed.
    const QString token = newToken();
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);

    auto waiter = std::make_unique<PortalRequestWaiter>();
    const auto listen = [&](const QString& at) {
        return bus_.connect(portalService, at, requestInterface, QStringLiteral("Response"), waiter.get(),
                            SLOT(onResponse(uint, QVariantMap)));
    };
    const auto stopListening = [&](const QString& at) {
        bus_.disconnect(portalService, at, requestInterface, QStringLiteral("Response"), waiter.get(),
                        SLOT(onResponse(uint, QVariantMap)));
    };
    listen(path);

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, screenCastInterface, method);
    call.setArguments(arguments);
    const QDBusPendingReply<QDBusObjectPath> reply = co_await QDBusPendingReply<QDBusObjectPath>(bus_.asyncCall(call));
    if (reply.isError()) {
        stopListening(path);
        co_return Answer{std::nullopt, {}, reply.error().message(), false, reply.error().name()};
    }
    // Portals before the handle token was honoured answer on a path of their own.
    if (const QString given = reply.value().path(); given != path) {
        stopListening(path);
        path = given;
        listen(path);
    }

    const auto answer = co_await qCoro(waiter.get(), &PortalRequestWaiter::answered, timeout);
    stopListening(path);
    if (!answer) {
        // The desktop may still show its question: it goes with the request.
        bus_.call(QDBusMessage::createMethodCall(portalService, path, requestInterface, QStringLiteral("Close")),
                  QDBus::NoBlock);
        co_return Answer{
            std::nullopt, {}, QStringLiteral("no answer within %1 s").arg(timeout.count() / 1000), true, {}};
    }
    co_return Answer{std::get<0>(*answer), std::get<1>(*answer), {}, false, {}};
}

ScreenCastPortal::Answer ScreenCastPortal::failure(const QString& why)
{
    return Answer{std::nullopt, {}, why, false, {}};
}

ScreenCastPortal::Session ScreenCastPortal::ended(Session session, const QString& method, const Answer& answer)
{
    using Outcome = Session::Outcome;
    close(session.handle);
    // Only Start puts a question to the user; a step before it that hangs is the portal's failure.
    if (answer.timedOut)
        session.outcome = method == startMethod ? Outcome::Unanswered : Outcome::Failed;
    else
        session.outcome = answer.code == 1u ? Outcome::Refused : Outcome::Failed;
    if (!answer.failure.isEmpty())
        session.failure = method + QStringLiteral(": ") + answer.failure;
    else if (answer.code == 1u)
        session.failure = method + QStringLiteral(": refused");
    else
        session.failure = method + QStringLiteral(": ended with code %1").arg(answer.code.value_or(0));
    return session;
}

QCoro::Task<ScreenCastPortal::Session> ScreenCastPortal::start(std::optional<QString> restoreToken,
                                                               std::chrono::milliseconds timeout)
{
    using Outcome = Session::Outcome;
    Session session;

    const QVariantList createArguments{QVariant(createOptions(newToken()))};
    const Answer created = co_await request(createSessionMethod, createArguments, timeout);
    if (created.code != 0u)
        co_return ended(session, createSessionMethod, created);
    session.handle = textOf(created.results.value(sessionHandleKey));
    if (session.handle.isEmpty())
        co_return ended(session, createSessionMethod, failure(noSessionHandle));

    const QDBusObjectPath sessionPath(session.handle);
    auto asking = cursorModes();
    const uint modes = co_await asking;
    const bool restoring = restoreToken && !restoreToken->isEmpty();
    const QVariantList selectArguments{QVariant::fromValue(sessionPath), QVariant(selectOptions(restoreToken, modes))};
    const Answer selected = co_await request(selectSourcesMethod, selectArguments, timeout);
    if (restoring && selected.errorName == invalidArgumentError) {
        Session rejected = ended(session, selectSourcesMethod, selected);
        rejected.outcome = Outcome::Refused;
        co_return rejected;
    }
    if (selected.code != 0u)
        co_return ended(session, selectSourcesMethod, selected);

    // The desktop asks the user here, unless the token restored an earlier choice.
    const QVariantList startArguments{QVariant::fromValue(sessionPath), QString(), QVariantMap()};
    const Answer started = co_await request(startMethod, startArguments, timeout);
    if (started.code != 0u)
        co_return ended(session, startMethod, started);
    const auto stream = firstStream(started.results.value(streamsKey));
    if (!stream)
        co_return ended(session, startMethod, failure(noStream));
    session.nodeId = stream->first;
    session.area = stream->second;
    session.restoreToken = textOf(started.results.value(restoreTokenKey));
    session.outcome = Outcome::Started;
    co_return session;
}

QCoro::Task<uint> ScreenCastPortal::cursorModes()
{
    if (!cursorModes_) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << screenCastInterface << QStringLiteral("AvailableCursorModes");
        const QDBusPendingReply<QDBusVariant> reply = co_await QDBusPendingReply<QDBusVariant>(bus_.asyncCall(call));
        // Version 1 of the interface has no pointer modes: the portal draws what it draws.
        cursorModes_ = reply.isError() ? 0u : reply.value().variant().toUInt();
    }
    co_return *cursorModes_;
}

QCoro::Task<std::optional<QDBusUnixFileDescriptor>> ScreenCastPortal::openPipeWireRemote(const QString& sessionHandle)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, screenCastInterface,
                                                       QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(sessionHandle)) << QVariantMap();
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply =
        co_await QDBusPendingReply<QDBusUnixFileDescriptor>(bus_.asyncCall(call));
    if (reply.isError() || !reply.value().isValid()) {
        qCWarning(lcCapture).noquote() << "the screen-cast portal gave no PipeWire connection:"
                                       << reply.error().message();
        co_return std::nullopt;
    }
    co_return reply.value();
}

void ScreenCastPortal::close(const QString& sessionHandle)
{
    if (sessionHandle.isEmpty())
        return;
    bus_.call(QDBusMessage::createMethodCall(portalService, sessionHandle, sessionInterface, QStringLiteral("Close")),
              QDBus::NoBlock);
}

} // namespace brevalo
