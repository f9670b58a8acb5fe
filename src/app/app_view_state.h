#pragma once

#include "platform/tray_listener.h"
#include "platform/window_listener.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace brevalo {

class TrayService;
class WindowService;

// The desktop shell around the root view: the tray icon with its menu, and the window's close and
// focus events. A close request only hides the window; the program ends through "Quit App".
class AppViewState : public TrayListener, public WindowListener {
public:
    static constexpr char showWindowKey[] = "show_window";
    static constexpr char exitAppKey[] = "exit_app";

    AppViewState(std::shared_ptr<TrayService> tray, std::shared_ptr<WindowService> window, QString trayIconAsset);
    ~AppViewState() override;

    AppViewState(const AppViewState&) = delete;
    AppViewState& operator=(const AppViewState&) = delete;

    // Registers as tray listener, then as window listener, and starts the tray's set-up.
    void initState();
    void dispose();

    void onTrayIconMouseDown() override;
    void onTrayIconRightMouseDown() override;
    void onTrayMenuItemClick(const QString& key) override;
    void onWindowClose() override;
    void onWindowFocus() override;

private:
    QCoro::Task<> initTray();

    std::shared_ptr<TrayService> tray_;
    std::shared_ptr<WindowService> window_;
    QString trayIconAsset_;
    bool listening_ = false;
};

} // namespace brevalo
