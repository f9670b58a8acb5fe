#include "platform/linux/x11_locker_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace brevalo {
namespace {

constexpr int edgeSlack = 4;

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

} // namespace

X11LockerProbe::X11LockerProbe(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = screen->root;
    width_ = screen->width_in_pixels;
    height_ = screen->height_in_pixels;
}

X11LockerProbe::~X11LockerProbe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

bool X11LockerProbe::lockerShown()
{
    if (!connection_ || xcb_connection_has_error(connection_))
        return false;
    return unmanagedWindowOnTop() && keyboardHeldElsewhere() && pointerHeldElsewhere();
}

bool X11LockerProbe::unmanagedWindowOnTop()
{
    const auto tree = own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // All questions at once, then the answers from the top of the stack down: one wait, not one per window.
    std::vector<xcb_get_window_attributes_cookie_t> attributes(static_cast<std::size_t>(count));
    std::vector<xcb_get_geometry_cookie_t> geometries(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        attributes[std::size_t(i)] = xcb_get_window_attributes(connection_, children[i]);
        geometries[std::size_t(i)] = xcb_get_geometry(connection_, children[i]);
    }
    bool found = false;
    bool unmanaged = false;
    for (int i = count - 1; i >= 0; --i) {
        // Every answer is taken, also after the one that decides, so that none is left waiting.
        const auto attribute = own(xcb_get_window_attributes_reply(connection_, attributes[std::size_t(i)], nullptr));
        const auto geometry = own(xcb_get_geometry_reply(connection_, geometries[std::size_t(i)], nullptr));
        if (found || !attribute || !geometry || attribute->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // Within a few pixels of every edge: xsecurelock's window, which it keeps above the composite overlay
        // where it draws, leaves one pixel all round.
        const int border = 2 * geometry->border_width;
        const bool covers = geometry->x <= edgeSlack && geometry->y <= edgeSlack &&
                            geometry->x + geometry->width + border >= width_ - edgeSlack &&
                            geometry->y + geometry->height + border >= height_ - edgeSlack;
        if (!covers)
            continue;
        found = true;
        unmanaged = attribute->override_redirect != 0;
    }
    return unmanaged;
}

void X11LockerProbe::sync()
{
    // Any request with an answer: the server has carried out every one before it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool X11LockerProbe::heldElsewhere(std::uint8_t grabStatus, void (*giveBack)(xcb_connection_t*, std::uint32_t))
{
    if (grabStatus == XCB_GRAB_STATUS_SUCCESS) {
        // Ours for a moment: given back at once, and known to be back before this returns.
        giveBack(connection_, XCB_CURRENT_TIME);
        sync();
        return false;
    }
    return grabStatus == XCB_GRAB_STATUS_ALREADY_GRABBED || grabStatus == XCB_GRAB_STATUS_FROZEN;
}

bool X11LockerProbe::keyboardHeldElsewhere()
{
    const auto reply = own(xcb_grab_keyboard_reply(
        connection_,
        xcb_grab_keyboard(connection_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    return reply &&
           heldElsewhere(reply->status, [](xcb_connection_t* c, std::uint32_t t) { xcb_ungrab_keyboard(c, t); });
}

bool X11LockerProbe::pointerHeldElsewhere()
{
    const auto reply =
        own(xcb_grab_pointer_reply(connection_,
                                   xcb_grab_pointer(connection_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                    XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                   nullptr));
    return reply &&
           heldElsewhere(reply->status, [](xcb_connection_t* c, std::uint32_t t) { xcb_ungrab_pointer(c, t); });
}

} // namespace brevalo
