#include "platform/common/qt_window_service.h"

#include "platform/window_listener.h"
#include "utils/log_categories.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace brevalo {
namespace {

// Keeps the continuation alive until its task has finished.
QCoro::Task<> runContinuation(std::function<QCoro::Task<>()> continuation)
{
    co_await continuation();
}

} // namespace

QtWindowService::QtWindowService(QWindow& window)
{
    follow(window);
}

QtWindowService::QtWindowService(std::function<QWindow*()> make) : make_(std::move(make)) {}

void QtWindowService::follow(QWindow& window)
{
    window_ = &window;
    window.installEventFilter(this);
    connect(&window, &QWindow::activeChanged, this, [this] {
        if (window_ && window_->isActive())
            notify(&WindowListener::onWindowFocus);
    });
}

QWindow* QtWindowService::made()
{
    if (window_ || !make_)
        return window_;
    const auto make = std::exchange(make_, {});
    QWindow* window = make();
    if (!window)
        return nullptr;
    follow(*window);
    if (title_)
        window->setTitle(*title_);
    if (size_)
        window->resize(*size_);
    if (skipTaskbar_)
        window->setFlag(Qt::Tool, *skipTaskbar_);
    if (centreWanted_)
        centre(*window);
    return window;
}

QtWindowService::~QtWindowService()
{
    if (window_)
        window_->removeEventFilter(this);
}

QCoro::Task<> QtWindowService::ensureInitialized()
{
    if (window_)
        window_->create();
    co_return;
}

void QtWindowService::waitUntilReadyToShow(std::function<QCoro::Task<>()> continuation)
{
    // The native window exists once ensureInitialized() has run; the continuation still starts from the
    // event loop so that the caller can go on building the view tree first.
    QTimer::singleShot(0, this, [continuation = std::move(continuation)]() mutable {
        runContinuation(std::move(continuation))
            .then(
                [] {},
                [](const std::exception& error) { qCWarning(lcPlatform) << "window set-up failed:" << error.what(); });
    });
}

QCoro::Task<> QtWindowService::setPreventClose(bool prevent)
{
    preventClose_ = prevent;
    co_return;
}

QCoro::Task<> QtWindowService::setTitle(const QString& title)
{
    title_ = title;
    if (window_)
        window_->setTitle(title);
    co_return;
}

QCoro::Task<> QtWindowService::setSize(QSize size)
{
    size_ = size;
    if (window_)
        window_->resize(size);
    co_return;
}

QCoro::Task<> QtWindowService::center()
{
    centreWanted_ = true;
    if (window_)
        centre(*window_);
    co_return;
}

void QtWindowService::centre(QWindow& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.setFramePosition(frame.topLeft());
}

QCoro::Task<> QtWindowService::show()
{
    if (QWindow* window = made()) {
        window->show();
        window->raise();
    }
    co_return;
}

QCoro::Task<> QtWindowService::hide()
{
    if (window_)
        window_->hide();
    co_return;
}

QCoro::Task<> QtWindowService::focus()
{
    if (window_)
        window_->requestActivate();
    co_return;
}

QCoro::Task<> QtWindowService::setSkipTaskbar(bool skip)
{
    // Qt has no taskbar switch of its own: a tool window has no taskbar entry, a normal one has.
    skipTaskbar_ = skip;
    if (window_)
        window_->setFlag(Qt::Tool, skip);
    co_return;
}

QCoro::Task<> QtWindowService::destroy()
{
    preventClose_ = false;
    if (window_) {
        window_->close();
        window_->destroy();
    }
    QCoreApplication::quit();
    co_return;
}

bool QtWindowService::isVisible() const
{
    return window_ && window_->isVisible();
}

std::optional<WindowArea> QtWindowService::area() const
{
    if (!window_ || !window_->isVisible() || !window_->screen())
        return std::nullopt;
    // Qt places windows in logical pixels from the screen's logical corner; the screen's own pixels are those
    // times its device pixel ratio.
    const QScreen* screen = window_->screen();
    const QRect frame = window_->frameGeometry().translated(-screen->geometry().topLeft());
    const qreal ratio = window_->devicePixelRatio();
    const QPoint topLeft(qFloor(frame.x() * ratio), qFloor(frame.y() * ratio));
    const QPoint bottomRight(qCeil((frame.x() + frame.width()) * ratio), qCeil((frame.y() + frame.height()) * ratio));
    return WindowArea{screen->name(), QRect(topLeft, bottomRight - QPoint(1, 1))};
}

void QtWindowService::addListener(WindowListener* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void QtWindowService::removeListener(WindowListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool QtWindowService::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close && preventClose_) {
        event->ignore();
        notify(&WindowListener::onWindowClose);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

template <class Event> void QtWindowService::notify(Event event)
{
    // A listener may remove itself while being told.
    const auto listeners = listeners_;
    for (WindowListener* listener : listeners)
        (listener->*event)();
}

} // namespace brevalo
