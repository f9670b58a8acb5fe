#pragma once

#include "platform/display_wake_lock.h"
#include "platform/launch_at_startup_service.h"
#include "platform/tray_listener.h"
#include "platform/tray_service.h"
#include "platform/window_listener.h"
#include "platform/window_service.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace brevalo::test {

// Records every call as one line, in order.
class RecordingWindowService : public WindowService {
public:
    QStringList calls;
    std::vector<WindowListener*> listeners;
    std::function<QCoro::Task<>()> pendingContinuation;
    bool visible = false;

    std::optional<WindowArea> area() const override
    {
        if (!visible)
            return std::nullopt;
        return WindowArea{QStringLiteral("Virtual-1"), QRect(560, 240, 800, 600)};
    }
    QCoro::Task<> ensureInitialized() override
    {
        calls << QStringLiteral("ensureInitialized");
        co_return;
    }
    void waitUntilReadyToShow(std::function<QCoro::Task<>()> continuation) override
    {
        calls << QStringLiteral("waitUntilReadyToShow");
        pendingContinuation = std::move(continuation);
    }
    QCoro::Task<> setPreventClose(bool prevent) override
    {
        calls << QStringLiteral("setPreventClose %1").arg(prevent);
        co_return;
    }
    QCoro::Task<> setTitle(const QString& title) override
    {
        calls << QStringLiteral("setTitle ") + title;
        co_return;
    }
    QCoro::Task<> setSize(QSize size) override
    {
        calls << QStringLiteral("setSize %1x%2").arg(size.width()).arg(size.height());
        co_return;
    }
    QCoro::Task<> center() override
    {
        calls << QStringLiteral("center");
        co_return;
    }
    QCoro::Task<> show() override
    {
        calls << QStringLiteral("show");
        visible = true;
        co_return;
    }
    QCoro::Task<> hide() override
    {
        calls << QStringLiteral("hide");
        visible = false;
        co_return;
    }
    QCoro::Task<> focus() override
    {
        calls << QStringLiteral("focus");
        co_return;
    }
    QCoro::Task<> setSkipTaskbar(bool skip) override
    {
        calls << QStringLiteral("setSkipTaskbar %1").arg(skip);
        co_return;
    }
    QCoro::Task<> destroy() override
    {
        calls << QStringLiteral("destroy");
        visible = false;
        co_return;
    }
    bool isVisible() const override { return visible; }
    void addListener(WindowListener* listener) override { listeners.push_back(listener); }
    void removeListener(WindowListener* listener) override { std::erase(listeners, listener); }
};

class RecordingTrayService : public TrayService {
public:
    QStringList calls;
    QList<TrayMenuItem> menu;
    std::vector<TrayListener*> listeners;

    bool isAvailable() const override { return true; }
    QCoro::Task<> setIcon(const QString& assetPath) override
    {
        calls << QStringLiteral("setIcon ") + assetPath;
        co_return;
    }
    QCoro::Task<> setMenu(const QList<TrayMenuItem>& items) override
    {
        calls << QStringLiteral("setMenu");
        menu = items;
        co_return;
    }
    QCoro::Task<> popUpMenu() override
    {
        calls << QStringLiteral("popUpMenu");
        co_return;
    }
    void setToolTip(const QString& text) override { toolTip = text; }
    void showMessage(const QString& title, const QString& message) override { messages << title + u'|' + message; }
    void addListener(TrayListener* listener) override { listeners.push_back(listener); }

    QString toolTip;
    QStringList messages;
    void removeListener(TrayListener* listener) override { std::erase(listeners, listener); }
};

class FakeLaunchAtStartupService : public LaunchAtStartupService {
public:
    explicit FakeLaunchAtStartupService(bool supported) : supported_(supported) {}

    QStringList calls;
    bool enabled = false;
    bool failEnable = false;

    bool isSupported() const override { return supported_; }
    void setup(const QString& appName, const QString& executablePath) override
    {
        calls << QStringLiteral("setup ") + appName + u' ' + executablePath;
    }
    QCoro::Task<> enable() override
    {
        calls << QStringLiteral("enable");
        if (failEnable)
            throw std::runtime_error("registry is read-only");
        enabled = true;
        co_return;
    }
    QCoro::Task<> disable() override
    {
        calls << QStringLiteral("disable");
        enabled = false;
        co_return;
    }
    QCoro::Task<bool> isEnabled() override { co_return enabled; }

private:
    bool supported_;
};

class CountingWakeLock : public DisplayWakeLock {
public:
    int enabled = 0;
    // What setCapturing was told, in order.
    QList<bool> capturing;
    QCoro::Task<> enable() override
    {
        ++enabled;
        co_return;
    }
    void setCapturing(bool on) override { capturing << on; }
};

} // namespace brevalo::test
