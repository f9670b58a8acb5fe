#include "platform/linux/dbus_display_wake_lock.h"

#include "utils/log_categories.h"

#include <QCoro/QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>

namespace brevalo {
namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

DBusDisplayWakeLock::~DBusDisplayWakeLock()
{
    if (!cookie_)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    call << *cookie_;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

QCoro::Task<> DBusDisplayWakeLock::enable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcPlatform) << "no session bus: the display may sleep";
        co_return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Brevalo Screen Capture") << QStringLiteral("Capturing the screen on a schedule");
    const QDBusPendingReply<quint32> reply = co_await QDBusPendingReply<quint32>(bus.asyncCall(call));
    if (reply.isError()) {
        qCDebug(lcPlatform) << "no screen saver service answered; the display may sleep:" << reply.error().message();
        co_return;
    }
    cookie_ = reply.value();
}

} // namespace brevalo
