#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

struct xcb_connection_t;
class QObject;
class QSocketNotifier;

namespace brevalo {

// Tells when anything is drawn on the X screen, with the DAMAGE extension on the root window (which sees
// the drawing of every window on it, the compositor's included): a screen held back as blank or locked is
// looked at again when it changes, not every second. Its own connection, read on the event loop only when
// the server writes to it; nothing is tracked while not watching.
class X11DamageWatch {
public:
    // The display named by DISPLAY, or the one given; nothing is connected before the first watch().
    explicit X11DamageWatch(QByteArray display = {});
    ~X11DamageWatch();
    X11DamageWatch(const X11DamageWatch&) = delete;
    X11DamageWatch& operator=(const X11DamageWatch&) = delete;

    // Tells `drawn` once, on the event loop (never within this call), of drawing after the first watch() of a
    // run of them; drawing since the last time it told and not told yet is told at once. Returns false where
    // there is no X server or it has no DAMAGE: then nothing is told.
    bool watch(std::function<void()> drawn);
    // Nothing told from now on, and the server stops tracking the screen's drawing for us.
    void stop();

private:
    bool connect();
    void onReadable();
    void tell();
    void subtract();
    bool beforeLastSubtract(std::uint16_t sequence) const;

    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    bool unavailable_ = false;
    std::uint32_t root_ = 0;
    std::uint8_t firstEvent_ = 0;
    std::uint32_t damage_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> drawn_;
    // Whether the next drawing is told (else it is kept for the next watch()), and whether there was some.
    bool armed_ = false;
    bool pending_ = false;
    std::uint16_t lastSubtract_ = 0;
};

} // namespace brevalo
