#pragma once

#include "platform/launch_at_startup_service.h"

#include <QString>

namespace brevalo {

// Launch at login on freedesktop desktops (GNOME, KDE, Xfce, ...): an autostart entry in
// $XDG_CONFIG_HOME/autostart, made from the installed desktop file (its name, icon and translations) with
// Exec set to the running executable and --background.
class XdgAutostartService : public LaunchAtStartupService {
public:
    static constexpr char entryName[] = "brevalo-screen-capture.desktop";
    static constexpr char backgroundArgument[] = "--background";

    bool isSupported() const override { return true; }
    void setup(const QString& appName, const QString& executablePath) override;
    QCoro::Task<> enable() override;
    QCoro::Task<> disable() override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<bool> isRegistered() override;

    QString entryPath() const;
    // The Exec line's value for a program path, quoted and escaped as the desktop entry format
    // asks (a path may hold spaces, quotes, dollars or percent signs).
    static QString execValue(const QString& executablePath);

private:
    // The installed desktop file's text, or a minimal entry where none is installed (a build run from its
    // folder).
    static QString templateText();
    // The entry's text as it is, or an empty text when there is none.
    QString entryText() const;

    QString exec_;
};

} // namespace brevalo
