#include "platform/linux/linux_screen_lock_monitor.h"

#include "platform/linux/x11_locker_probe.h"
#include "utils/log_categories.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

#include <unistd.h>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brevalo {
namespace {

struct ScreenSaverName {
    const char* service;
    const char* path;
    const char* interface;
};

// Where desktops publish their screen saver: KDE, Xfce and others under the freedesktop name (at two
// paths), GNOME under its own.
constexpr ScreenSaverName screenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

constexpr char propertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr int callTimeoutMs = 3000;

QString saverKey(const QString& path, const QString& interface)
{
    return interface + u' ' + path;
}

// Calls asynchronously and hands the reply to `done` on the event loop; an error reply counts as none.
template <typename Done> void callAsync(QDBusConnection& bus, const QDBusMessage& call, QObject* context, Done done)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

} // namespace

LinuxScreenLockMonitor::LinuxScreenLockMonitor(QDBusConnection systemBus, QDBusConnection sessionBus,
                                               DisplayProbe display)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)), display_(std::move(display))
{
    findSession();
    followScreenSavers();
}

LinuxScreenLockMonitor::LinuxScreenLockMonitor()
    : LinuxScreenLockMonitor(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), x11Probe())
{}

LinuxScreenLockMonitor::DisplayProbe LinuxScreenLockMonitor::x11Probe()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return [] { return x11DisplayState(); };
    // Most X lockers set none of the signals above: they are known by holding the screen.
    auto lockers = std::make_shared<X11LockerProbe>();
    return [lockers] { return lockers->lockerShown() ? State::Locked : x11DisplayState(); };
}

ScreenLockMonitor::State LinuxScreenLockMonitor::state()
{
    if (sessionLocked_ || !activeSavers_.isEmpty())
        return State::Locked;
    return display_ ? display_() : State::Shown;
}

void LinuxScreenLockMonitor::findSession()
{
    if (!systemBus_.isConnected()) {
        qCDebug(lcPlatform) << "no system bus: the session's lock is not followed";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(logindService), QLatin1String(logindPath),
                                                       QLatin1String(logindManager), QStringLiteral("GetSessionByPID"));
    call << quint32(::getpid());
    callAsync(systemBus_, call, this, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage) {
            onSessionFound(reply);
            return;
        }
        // Started outside the session's processes (a shell of its own, say): the session the environment
        // names, if any.
        const QString id = qEnvironmentVariable("XDG_SESSION_ID");
        if (id.isEmpty()) {
            qCDebug(lcPlatform) << "not in a logind session: the session's lock is not followed";
            return;
        }
        QDBusMessage byId = QDBusMessage::createMethodCall(QLatin1String(logindService), QLatin1String(logindPath),
                                                           QLatin1String(logindManager), QStringLiteral("GetSession"));
        byId << id;
        callAsync(systemBus_, byId, this, [this](const QDBusMessage& answer) {
            if (answer.type() == QDBusMessage::ReplyMessage)
                onSessionFound(answer);
            else
                qCDebug(lcPlatform) << "logind does not know this session:" << answer.errorMessage();
        });
    });
}

void LinuxScreenLockMonitor::onSessionFound(const QDBusMessage& reply)
{
    const QDBusObjectPath path = reply.arguments().value(0).value<QDBusObjectPath>();
    if (path.path().isEmpty())
        return;
    sessionPath_ = path.path();
    systemBus_.connect(QLatin1String(logindService), sessionPath_, QLatin1String(propertiesInterface),
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    readLockedHint();
}

void LinuxScreenLockMonitor::readLockedHint()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(logindService), sessionPath_,
                                                       QLatin1String(propertiesInterface), QStringLiteral("Get"));
    call << QLatin1String(logindSession) << QStringLiteral("LockedHint");
    // A change told while the answer was under way is newer than the answer.
    callAsync(systemBus_, call, this, [this, asked = lockedHintChanges_](const QDBusMessage& reply) {
        if (asked == lockedHintChanges_)
            onLockedHint(reply);
    });
}

void LinuxScreenLockMonitor::onLockedHint(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        return;
    const bool locked = reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    if (locked == sessionLocked_)
        return;
    sessionLocked_ = locked;
    qCDebug(lcPlatform) << (locked ? "the session is locked" : "the session is unlocked");
    changed();
}

void LinuxScreenLockMonitor::onSessionPropertiesChanged(const QString& interface, const QVariantMap& changedProperties,
                                                        const QStringList& invalidated)
{
    if (interface != QLatin1String(logindSession))
        return;
    if (changedProperties.contains(QStringLiteral("LockedHint"))) {
        ++lockedHintChanges_;
        const bool locked = changedProperties.value(QStringLiteral("LockedHint")).toBool();
        if (locked != sessionLocked_) {
            sessionLocked_ = locked;
            qCDebug(lcPlatform) << (locked ? "the session is locked" : "the session is unlocked");
            changed();
        }
    } else if (invalidated.contains(QStringLiteral("LockedHint"))) {
        readLockedHint();
    }
}

void LinuxScreenLockMonitor::followScreenSavers()
{
    if (!sessionBus_.isConnected())
        return;
    for (const ScreenSaverName& saver : screenSavers) {
        const QString service = QLatin1String(saver.service);
        const QString path = QLatin1String(saver.path);
        const QString interface = QLatin1String(saver.interface);
        sessionBus_.connect(service, path, interface, QStringLiteral("ActiveChanged"), this,
                            SLOT(onScreenSaverActiveChanged(QDBusMessage)));
        const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetActive"));
        callAsync(sessionBus_, call, this, [this, key = saverKey(path, interface)](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage)
                setSaverActive(key, reply.arguments().value(0).toBool());
        });
    }
}

void LinuxScreenLockMonitor::onScreenSaverActiveChanged(const QDBusMessage& signal)
{
    setSaverActive(saverKey(signal.path(), signal.interface()), signal.arguments().value(0).toBool());
}

void LinuxScreenLockMonitor::setSaverActive(const QString& saver, bool active)
{
    if (active == activeSavers_.contains(saver))
        return;
    if (active)
        activeSavers_.insert(saver);
    else
        activeSavers_.remove(saver);
    qCDebug(lcPlatform) << "screen saver" << saver << (active ? "active" : "inactive");
    changed();
}

void LinuxScreenLockMonitor::changed()
{
    if (handler_)
        handler_();
}

ScreenLockMonitor::State LinuxScreenLockMonitor::x11DisplayState()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11DisplayState(x11 ? x11->connection() : nullptr);
}

ScreenLockMonitor::State LinuxScreenLockMonitor::x11DisplayState(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return State::Shown;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return State::Shown;

    // The server's own screen saver is no lock: the program holds it off while it captures, and one that
    // another program forces on shows a blank screen or a picture, which the capture judges as any other.
    const xcb_query_extension_reply_t* dpmsExtension = xcb_get_extension_data(connection, &xcb_dpms_id);
    if (dpmsExtension && dpmsExtension->present) {
        std::unique_ptr<xcb_dpms_info_reply_t, decltype(&std::free)> info(
            xcb_dpms_info_reply(connection, xcb_dpms_info(connection), nullptr), &std::free);
        if (info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON)
            return State::DisplayOff;
    }
    return State::Shown;
}

} // namespace brevalo
