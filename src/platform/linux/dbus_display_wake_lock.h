#pragma once

#include "platform/display_wake_lock.h"

#include <optional>

namespace brevalo {

// Inhibits the screen saver through org.freedesktop.ScreenSaver on the session bus (KDE, GNOME,
// Xfce and others). The inhibition belongs to our bus connection, so it also ends if the process dies.
class DBusDisplayWakeLock : public DisplayWakeLock {
public:
    ~DBusDisplayWakeLock() override;
    QCoro::Task<> enable() override;

private:
    std::optional<quint32> cookie_;
};

} // namespace brevalo
