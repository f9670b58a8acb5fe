#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

namespace brevalo::test {

// Plays the desktop's StatusNotifierWatcher on the session bus, so that Qt programs started afterwards
// put their tray icon there, and clicks tray menu entries the way a panel does (com.canonical.dbusmenu).
class FakeStatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    FakeStatusNotifierWatcher();
    ~FakeStatusNotifierWatcher() override;

    bool registered() const { return registered_; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }

    // Clicks the entry with this label in the menu of the first registered item; why not, when it could not.
    QString click(const QString& label);
    // The sizes of the pictures the first item shows as its icon (its "IconPixmap"); none where it has none,
    // or names a theme's icon instead.
    QList<QSize> iconSizes();

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);

private:
    bool registered_ = false;
    QStringList items_;
    QDBusConnection bus_ = QDBusConnection::sessionBus();
};

} // namespace brevalo::test
