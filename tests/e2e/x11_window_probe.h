#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace brevalo::test {

// Looks at top-level windows of an X display the way a window manager would, for end-to-end tests.
class X11WindowProbe {
public:
    X11WindowProbe();
    ~X11WindowProbe();

    X11WindowProbe(const X11WindowProbe&) = delete;
    X11WindowProbe& operator=(const X11WindowProbe&) = delete;

    bool connected() const;
    QRect screenGeometry() const;
    // The first top-level window with this title (mapped or not).
    std::optional<std::uint32_t> findWindow(const QString& title) const;
    QRect geometry(std::uint32_t window) const;
    bool isViewable(std::uint32_t window) const;
    // What a window manager sends for the title bar's close button.
    void requestClose(std::uint32_t window) const;

private:
    std::uint32_t atom(const char* name) const;
    QString title(std::uint32_t window) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};

} // namespace brevalo::test
