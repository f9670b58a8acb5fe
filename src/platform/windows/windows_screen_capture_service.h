#pragma once

#include "platform/common/qt_screen_capture_service.h"

#include <memory>

namespace brevalo {

// The chosen display as the compositor shows it, through the desktop duplication API (DirectX content and
// every window, at the display's own pixels), and through the system's GDI grab, by Qt, where duplication has
// no picture: before Windows 8, in a remote session, in a virtual machine without a graphics adapter, under
// wine, on a turned display (GDI turns it), while the secure desktop (the lock screen, a UAC prompt) has the
// display, and until the desktop has shown a frame since the duplication started.
class WindowsScreenCaptureService : public QtScreenCaptureService {
public:
    WindowsScreenCaptureService();
    ~WindowsScreenCaptureService() override;

    enum class Path { None, Duplication, Gdi };
    // The way the last capture took.
    Path lastPath() const { return lastPath_; }

    // A duplication of one display, with its device and its last frame.
    struct Duplication;

protected:
    QImage grab(const QString& name) override;

private:
    // Kept from one capture to the next: a duplication's first frame may come before the desktop has
    // drawn one, and a desktop that has not changed since gives no new frame.
    std::unique_ptr<Duplication> duplication_;
    // Once the system says it has no duplication at all, the captures go the GDI way for good.
    bool duplicationMissing_ = false;
    Path lastPath_ = Path::None;
};

} // namespace brevalo
