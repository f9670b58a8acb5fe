#pragma once

#include "ui/root/view_parts.h"

#include <memory>

class QWindow;

namespace brevalo {

class DeviceLocale;
class SystemAppearance;

// The program's window and everything on it (Qt Quick, the QML modules, the pages and their state holders)
// live in a module of their own that the program loads when the window is first shown: a program started
// hidden at login maps none of it. This is what the program hands it.
struct ViewModuleHost {
    // The theme and the catalogue are left empty: the module makes them, over the two below.
    ViewParts parts;
    std::shared_ptr<SystemAppearance> appearance;
    std::shared_ptr<DeviceLocale> locale;
};

// The module's one entry, by this name: the program's window with its view tree built over the host's
// parts, owned by the caller; the view tree's errors are in the log.
inline constexpr char openMainWindowSymbol[] = "brevalo_open_main_window";
using OpenMainWindow = QWindow* (*)(const ViewModuleHost& host);

} // namespace brevalo
