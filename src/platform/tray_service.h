#pragma once

#include "platform/tray_menu_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace brevalo {

class TrayListener;

// The icon in the system tray (notification area, menu bar extra) with its menu.
class TrayService {
public:
    virtual ~TrayService() = default;

    // Whether the desktop shows tray icons at all; without one the icon is set but never seen.
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<> setIcon(const QString& assetPath) = 0;
    virtual QCoro::Task<> setMenu(const QList<TrayMenuItem>& items) = 0;
    virtual QCoro::Task<> popUpMenu() = 0;
    // The text shown when the pointer rests on the icon.
    virtual void setToolTip(const QString& text) = 0;
    // A notification from the icon, where the desktop shows them.
    virtual void showMessage(const QString& title, const QString& message) = 0;

    virtual void addListener(TrayListener* listener) = 0;
    virtual void removeListener(TrayListener* listener) = 0;
};

} // namespace brevalo
