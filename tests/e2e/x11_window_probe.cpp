#include "e2e/x11_window_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace brevalo::test {
namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> wrap(T* reply)
{
    return Reply<T>(reply, &std::free);
}

} // namespace

X11WindowProbe::X11WindowProbe()
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

X11WindowProbe::~X11WindowProbe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

bool X11WindowProbe::connected() const
{
    return connection_ != nullptr;
}

QRect X11WindowProbe::screenGeometry() const
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

std::uint32_t X11WindowProbe::atom(const char* name) const
{
    auto reply = wrap(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

QString X11WindowProbe::title(std::uint32_t window) const
{
    auto reply = wrap(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) == 0)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

std::optional<std::uint32_t> X11WindowProbe::findWindow(const QString& wanted) const
{
    auto tree = wrap(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (title(children[i]) == wanted)
            return children[i];
    return std::nullopt;
}

QRect X11WindowProbe::geometry(std::uint32_t window) const
{
    auto reply = wrap(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!reply)
        return {};
    return QRect(reply->x, reply->y, reply->width, reply->height);
}

bool X11WindowProbe::isViewable(std::uint32_t window) const
{
    auto reply =
        wrap(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11WindowProbe::requestClose(std::uint32_t window) const
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

} // namespace brevalo::test
