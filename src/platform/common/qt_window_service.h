#pragma once

#include "platform/window_service.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

namespace brevalo {

// The window service over one QWindow (the program's QQuickView).
class QtWindowService : public QObject, public WindowService {
    Q_OBJECT

public:
    explicit QtWindowService(QWindow& window);
    // The window made by `make` when it is first shown: until then nothing of it exists (a program started
    // hidden holds no view tree), and what is set of it (title, size, centring, the taskbar) waits for it.
    explicit QtWindowService(std::function<QWindow*()> make);
    ~QtWindowService() override;

    QCoro::Task<> ensureInitialized() override;
    void waitUntilReadyToShow(std::function<QCoro::Task<>()> continuation) override;
    QCoro::Task<> setPreventClose(bool prevent) override;
    QCoro::Task<> setTitle(const QString& title) override;
    QCoro::Task<> setSize(QSize size) override;
    QCoro::Task<> center() override;
    QCoro::Task<> show() override;
    QCoro::Task<> hide() override;
    QCoro::Task<> focus() override;
    QCoro::Task<> setSkipTaskbar(bool skip) override;
    QCoro::Task<> destroy() override;
    bool isVisible() const override;
    std::optional<WindowArea> area() const override;

    void addListener(WindowListener* listener) override;
    void removeListener(WindowListener* listener) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Event> void notify(Event event);
    void follow(QWindow& window);
    // The window, made now if it is not yet.
    QWindow* made();
    static void centre(QWindow& window);

    QPointer<QWindow> window_;
    std::function<QWindow*()> make_;
    // What was set before the window was made.
    std::optional<QString> title_;
    std::optional<QSize> size_;
    std::optional<bool> skipTaskbar_;
    bool centreWanted_ = false;
    bool preventClose_ = false;
    std::vector<WindowListener*> listeners_;
};

} // namespace brevalo
