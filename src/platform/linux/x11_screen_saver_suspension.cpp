#include "platform/linux/x11_screen_saver_suspension.h"

#include "utils/log_categories.h"

#include <QGuiApplication>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brevalo {
namespace {

xcb_connection_t* applicationConnection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11ScreenSaverSuspension::X11ScreenSaverSuspension() : X11ScreenSaverSuspension(applicationConnection()) {}

X11ScreenSaverSuspension::X11ScreenSaverSuspension(xcb_connection_t* connection) : connection_(connection)
{
    if (!connection_ || xcb_connection_has_error(connection_))
        return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        qCInfo(lcPlatform) << "the X server has no screen saver extension: its saver is not held off";
        return;
    }
    // Suspend came with version 1.1.
    std::unique_ptr<xcb_screensaver_query_version_reply_t, decltype(&std::free)> version(
        xcb_screensaver_query_version_reply(connection_, xcb_screensaver_query_version(connection_, 1, 1), nullptr),
        &std::free);
    supported_ = version && (version->server_major_version > 1 ||
                             (version->server_major_version == 1 && version->server_minor_version >= 1));
    if (!supported_)
        qCInfo(lcPlatform) << "the X server's screen saver cannot be suspended: it may blank the display";
}

void X11ScreenSaverSuspension::setCapturing(bool capturing)
{
    if (!supported_ || capturing == suspended_ || xcb_connection_has_error(connection_))
        return;
    xcb_screensaver_suspend(connection_, capturing ? 1 : 0);
    xcb_flush(connection_);
    suspended_ = capturing;
    qCDebug(lcPlatform) << (capturing ? "the X server's saver and power saving are held off"
                                      : "the X server's saver and power saving are back");
}

} // namespace brevalo
