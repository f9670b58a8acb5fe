#include "e2e/fake_status_notifier_watcher.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDateTime>

namespace brevalo::test {
namespace {

// One node of the menu layout: (id, properties, children as variants of nodes).
std::optional<int> findLabel(const QDBusArgument& node, const QString& label)
{
    int id = 0;
    QVariantMap properties;
    std::optional<int> found;
    node.beginStructure();
    node >> id >> properties;
    if (properties.value(QStringLiteral("label")).toString().remove(u'&') == label)
        found = id;
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        if (!found)
            found = findLabel(child.variant().value<QDBusArgument>(), label);
    }
    node.endArray();
    node.endStructure();
    return found;
}

} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher()
{
    if (!bus_.isConnected())
        return;
    registered_ = bus_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")) &&
                  bus_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                          QDBusConnection::ExportAllSignals);
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    if (registered_) {
        bus_.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        bus_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service)
{
    // The item names its bus service, or only its object path: then the caller is the service.
    items_ << (service.startsWith(u'/') || service.isEmpty() ? message().service() : service);
    Q_EMIT StatusNotifierItemRegistered(service);
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {}

QString FakeStatusNotifierWatcher::click(const QString& label)
{
    if (items_.isEmpty())
        return QStringLiteral("no item is registered");
    const QString service = items_.front();
    QDBusMessage layout = QDBusMessage::createMethodCall(
        service, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    layout << 0 << -1 << QStringList{QStringLiteral("label")};
    const QDBusMessage reply = bus_.call(layout, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return QStringLiteral("GetLayout of %1: %2").arg(service, reply.errorMessage());
    const std::optional<int> id = findLabel(reply.arguments().at(1).value<QDBusArgument>(), label);
    if (!id)
        return QStringLiteral("no entry \"%1\" in the menu of %2 (%3 items registered)")
            .arg(label, service)
            .arg(items_.size());
    QDBusMessage event = QDBusMessage::createMethodCall(
        service, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
    event << *id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
          << uint(QDateTime::currentSecsSinceEpoch());
    const QDBusMessage clicked = bus_.call(event, QDBus::Block, 3000);
    return clicked.type() == QDBusMessage::ReplyMessage ? QString()
                                                        : QStringLiteral("Event: ") + clicked.errorMessage();
}

QList<QSize> FakeStatusNotifierWatcher::iconSizes()
{
    QList<QSize> sizes;
    if (items_.isEmpty())
        return sizes;
    QDBusMessage get =
        QDBusMessage::createMethodCall(items_.front(), QStringLiteral("/StatusNotifierItem"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("IconPixmap");
    const QDBusMessage reply = bus_.call(get, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return sizes;
    // a(iiay): width, height and the ARGB pixels of each size.
    const QDBusArgument pixmaps = reply.arguments().front().value<QDBusVariant>().variant().value<QDBusArgument>();
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> pixels;
        pixmaps.endStructure();
        if (pixels.size() == qsizetype(width) * height * 4)
            sizes << QSize(width, height);
    }
    pixmaps.endArray();
    return sizes;
}

} // namespace brevalo::test
