#pragma once

#include "platform/tray_service.h"

#include <QObject>

#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace brevalo {

// The tray icon through QSystemTrayIcon (Windows notification area, macOS menu bar, the
// StatusNotifierItem or XEmbed tray on Linux).
class QtTrayService : public QObject, public TrayService {
    Q_OBJECT

public:
    QtTrayService();
    ~QtTrayService() override;

    bool isAvailable() const override;
    QCoro::Task<> setIcon(const QString& assetPath) override;
    QCoro::Task<> setMenu(const QList<TrayMenuItem>& items) override;
    QCoro::Task<> popUpMenu() override;
    void setToolTip(const QString& text) override;
    void showMessage(const QString& title, const QString& message) override;

    void addListener(TrayListener* listener) override;
    void removeListener(TrayListener* listener) override;

private:
    template <class Call> void notify(Call call);

    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::vector<TrayListener*> listeners_;
    bool unavailableLogged_ = false;
};

} // namespace brevalo
