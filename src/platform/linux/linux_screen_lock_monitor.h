#pragma once

#include "platform/screen_lock_monitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

struct xcb_connection_t;

namespace brevalo {

// The session's lock and the display's power on Linux:
// - logind's LockedHint of this process's session (system bus), which GNOME, KDE and most lockers set;
// - the desktop's screen saver (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver) on the session bus;
// - on X11, a screen locker that holds the screen (X11LockerProbe), and the display's DPMS power level, both
//   asked at each call. The server's own screen saver is no lock.
// Only the owners of those bus names are listened to. What cannot be reached counts as "shown".
class LinuxScreenLockMonitor : public QObject, public ScreenLockMonitor {
    Q_OBJECT

public:
    static constexpr char logindService[] = "org.freedesktop.login1";
    static constexpr char logindPath[] = "/org/freedesktop/login1";
    static constexpr char logindManager[] = "org.freedesktop.login1.Manager";
    static constexpr char logindSession[] = "org.freedesktop.login1.Session";

    // What the X server says, asked anew at each state(): Shown where there is no X11 connection.
    using DisplayProbe = std::function<State()>;

    LinuxScreenLockMonitor(QDBusConnection systemBus, QDBusConnection sessionBus, DisplayProbe display);
    // On the real buses, with the X server of the application's connection.
    LinuxScreenLockMonitor();

    State state() override;
    void setChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // The session's object path at logind, once found; empty before, or without logind.
    QString sessionPath() const { return sessionPath_; }

    // The X server's DPMS state, through the application's X11 connection (Shown on another platform), or
    // through the given connection.
    static State x11DisplayState();
    static State x11DisplayState(xcb_connection_t* connection);
    // On an X11 desktop, the locker's probe and the display's power; elsewhere the power alone.
    static DisplayProbe x11Probe();

private Q_SLOTS:
    void onSessionFound(const QDBusMessage& reply);
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);
    void onLockedHint(const QDBusMessage& reply);
    void onScreenSaverActiveChanged(const QDBusMessage& signal);

private:
    void findSession();
    void followScreenSavers();
    void readLockedHint();
    void setSaverActive(const QString& saver, bool active);
    void changed();

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    DisplayProbe display_;
    std::function<void()> handler_;
    QString sessionPath_;
    bool sessionLocked_ = false;
    // Counts the lock changes told, so that an older answer to a question does not undo a newer change.
    int lockedHintChanges_ = 0;
    // The screen savers (service and path) that said they are active.
    QSet<QString> activeSavers_;
};

} // namespace brevalo
