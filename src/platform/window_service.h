#pragma once

#include <QCoro/QCoroTask>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace brevalo {

class WindowListener;

// Where a window is: the screen it is on (as the desktop names its displays) and its frame there, in that
// screen's native pixels from its top left corner.
struct WindowArea {
    QString screen;
    QRect pixels;

    bool operator==(const WindowArea&) const = default;
};

// The program's one window as the operating system's window manager sees it. Every operation completes
// once the system has carried it out.
class WindowService {
public:
    virtual ~WindowService() = default;

    virtual QCoro::Task<> ensureInitialized() = 0;
    // Runs the continuation once the native window exists; returns at once.
    virtual void waitUntilReadyToShow(std::function<QCoro::Task<>()> continuation) = 0;
    // While on, a close request reaches the listeners' onWindowClose instead of closing the window.
    virtual QCoro::Task<> setPreventClose(bool prevent) = 0;
    virtual QCoro::Task<> setTitle(const QString& title) = 0;
    // Logical pixels.
    virtual QCoro::Task<> setSize(QSize size) = 0;
    // Centres the window on the screen it is on.
    virtual QCoro::Task<> center() = 0;
    virtual QCoro::Task<> show() = 0;
    // The window is off screen when the task completes.
    virtual QCoro::Task<> hide() = 0;
    virtual QCoro::Task<> focus() = 0;
    virtual QCoro::Task<> setSkipTaskbar(bool skip) = 0;
    // Closes the window for good, which ends the program.
    virtual QCoro::Task<> destroy() = 0;
    virtual bool isVisible() const = 0;
    // While the window is visible, where it is; absent where the system cannot tell.
    virtual std::optional<WindowArea> area() const { return std::nullopt; }

    virtual void addListener(WindowListener* listener) = 0;
    virtual void removeListener(WindowListener* listener) = 0;
};

} // namespace brevalo
