#include "platform/common/qt_tray_service.h"

#include "platform/tray_listener.h"
#include "utils/log_categories.h"

#include <QCursor>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QSystemTrayIcon>

#include <algorithm>

namespace brevalo {
namespace {

// The icon of an image file, every size the file holds (an .ico has several). The reader is told the format
// by the name: left to detect it, Qt loads each of its image plugins (JPEG, GIF, SVG and Qt SVG itself...) to
// ask it before its own PNG reader, half a megabyte for a tray that shows one PNG.
QIcon iconOf(const QString& path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

} // namespace

QtTrayService::QtTrayService() : menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>())
{
    // The menu is also the icon's native context menu: on macOS and with StatusNotifierItem hosts that is
    // the only way a menu appears, and elsewhere it pops up on a right click as users expect.
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
        case QSystemTrayIcon::MiddleClick:
            notify([](TrayListener* listener) { listener->onTrayIconMouseDown(); });
            break;
        case QSystemTrayIcon::Context:
            notify([](TrayListener* listener) { listener->onTrayIconRightMouseDown(); });
            break;
        case QSystemTrayIcon::Unknown:
            break;
        }
    });
}

QtTrayService::~QtTrayService()
{
    icon_->hide();
    // Qt 6.4 frees the native menu's entry of an action (the D-Bus menu of a StatusNotifierItem host)
    // when the action leaves the menu, not when the menu goes with its actions.
    menu_->clear();
}

bool QtTrayService::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QCoro::Task<> QtTrayService::setIcon(const QString& assetPath)
{
    icon_->setIcon(iconOf(QStringLiteral(":/") + assetPath));
    icon_->setToolTip(QStringLiteral("Brevalo Screen Capture"));
    icon_->show();
    if (!isAvailable() && !unavailableLogged_) {
        unavailableLogged_ = true;
        qCWarning(lcPlatform) << "no system tray is available: the window is reached by starting the program again";
    }
    co_return;
}

QCoro::Task<> QtTrayService::setMenu(const QList<TrayMenuItem>& items)
{
    menu_->clear();
    for (const TrayMenuItem& item : items) {
        if (item.separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(item.label);
        connect(action, &QAction::triggered, this, [this, key = item.key] {
            notify([&key](TrayListener* listener) { listener->onTrayMenuItemClick(key); });
        });
    }
    co_return;
}

QCoro::Task<> QtTrayService::popUpMenu()
{
    // A right click may already have opened the native context menu.
    if (menu_->isVisible())
        co_return;
    const QRect iconArea = icon_->geometry();
    menu_->popup(iconArea.isValid() ? iconArea.center() : QCursor::pos());
}

void QtTrayService::setToolTip(const QString& text)
{
    icon_->setToolTip(text);
}

void QtTrayService::showMessage(const QString& title, const QString& message)
{
    // Without a tray the message would go nowhere; the window shows the same state.
    if (isAvailable() && QSystemTrayIcon::supportsMessages())
        icon_->showMessage(title, message, QSystemTrayIcon::Warning);
}

void QtTrayService::addListener(TrayListener* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void QtTrayService::removeListener(TrayListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <class Call> void QtTrayService::notify(Call call)
{
    const auto listeners = listeners_;
    for (TrayListener* listener : listeners)
        call(listener);
}

} // namespace brevalo
