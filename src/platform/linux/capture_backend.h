#pragma once

#include <QString>

#include <functional>

namespace brevalo {

enum class CaptureBackend { X11, Portal };

// Which way the screen is read: the desktop's screen-cast portal on Wayland (where an X grab sees only
// the X programs, a black screen otherwise), the X server elsewhere. `forced` is BREVALO_CAPTURE ("x11" or
// "portal", for bug reports); the portal is asked only when the program runs on X but a Wayland display is
// there too (the program started under Xwayland).
CaptureBackend chooseCaptureBackend(const QString& forced, const QString& platformName, bool waylandDisplaySet,
                                    const std::function<bool()>& portalAnswers);

} // namespace brevalo
