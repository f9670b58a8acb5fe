#include "platform/linux/x11_damage_watch.h"

#include "utils/log_categories.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brevalo {

X11DamageWatch::X11DamageWatch(QByteArray display) : display_(std::move(display)) {}

X11DamageWatch::~X11DamageWatch()
{
    notifier_.reset();
    if (connection_)
        xcb_disconnect(connection_);
}

bool X11DamageWatch::connect()
{
    if (connection_)
        return true;
    if (unavailable_)
        return false;
    unavailable_ = true;
    xcb_connection_t* connection = xcb_connect(display_.isEmpty() ? nullptr : display_.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
    // The version must be asked before any other request of the extension.
    std::unique_ptr<xcb_damage_query_version_reply_t, decltype(&std::free)> version(
        extension && extension->present
            ? xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr)
            : nullptr,
        &std::free);
    if (!version) {
        qCInfo(lcPlatform) << "the X server has no DAMAGE extension: a held screen is looked at every few seconds";
        xcb_disconnect(connection);
        return false;
    }
    unavailable_ = false;
    connection_ = connection;
    firstEvent_ = extension->first_event;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { onReadable(); });
    return true;
}

bool X11DamageWatch::watch(std::function<void()> drawn)
{
    if (!connect() || xcb_connection_has_error(connection_))
        return false;
    drawn_ = std::move(drawn);
    if (!damage_) {
        // Reported once when the damaged region stops being empty; emptied again only by a subtract, so a
        // screen that keeps changing sends one event per look, not one per frame.
        damage_ = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        // A new damage object starts with the whole window damaged, and tells so: that is no drawing.
        subtract();
        armed_ = true;
        pending_ = false;
        return true;
    }
    if (pending_) {
        // Drawn while the last look ran: that look may have missed it.
        pending_ = false;
        tell();
        return true;
    }
    armed_ = true;
    return true;
}

void X11DamageWatch::stop()
{
    drawn_ = nullptr;
    armed_ = false;
    pending_ = false;
    if (!damage_)
        return;
    xcb_damage_destroy(connection_, damage_);
    xcb_flush(connection_);
    damage_ = 0;
}

void X11DamageWatch::subtract()
{
    lastSubtract_ = std::uint16_t(xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE).sequence);
    xcb_flush(connection_);
}

bool X11DamageWatch::beforeLastSubtract(std::uint16_t sequence) const
{
    // An event carries the number of our last request the server had read when it was made: one made before
    // the subtract reports damage the subtract has emptied. The numbers wrap at 16 bits.
    return std::int16_t(std::uint16_t(sequence - lastSubtract_)) < 0;
}

void X11DamageWatch::tell()
{
    armed_ = false;
    // Emptied before whoever is told looks, so that drawing from then on is caught as another change.
    subtract();
    QMetaObject::invokeMethod(
        notifier_.get(),
        [this] {
            if (drawn_)
                drawn_();
        },
        Qt::QueuedConnection);
}

void X11DamageWatch::onReadable()
{
    bool drawnNow = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == firstEvent_ + XCB_DAMAGE_NOTIFY &&
            reinterpret_cast<xcb_damage_notify_event_t*>(event)->damage == damage_)
            drawnNow = drawnNow || !beforeLastSubtract(event->sequence);
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        // The server went away: nothing more is told, and the held screen is looked at by its poll.
        notifier_->setEnabled(false);
        return;
    }
    if (!drawnNow || !damage_)
        return;
    if (armed_)
        tell();
    else
        pending_ = true;
}

} // namespace brevalo
