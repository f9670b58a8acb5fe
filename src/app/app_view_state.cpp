#include "app/app_view_state.h"

#include "l10n/l10n.h"
#include "platform/tray_service.h"
#include "platform/window_service.h"
#include "utils/log_categories.h"

namespace brevalo {
namespace {

// Fire-and-forget: these shell actions are not serialised against each other; a failure is logged.
void detach(QCoro::Task<> task, const char* what)
{
    task.then([] {}, [what](const std::exception& error) { qCWarning(lcApp) << what << "failed:" << error.what(); });
}

} // namespace

AppViewState::AppViewState(std::shared_ptr<TrayService> tray, std::shared_ptr<WindowService> window,
                           QString trayIconAsset)
    : tray_(std::move(tray)), window_(std::move(window)), trayIconAsset_(std::move(trayIconAsset))
{}

AppViewState::~AppViewState()
{
    dispose();
}

void AppViewState::initState()
{
    qCDebug(lcApp) << "AppViewState::initState";
    tray_->addListener(this);
    window_->addListener(this);
    listening_ = true;
    detach(initTray(), "tray set-up");
}

void AppViewState::dispose()
{
    if (!listening_)
        return;
    qCDebug(lcApp) << "AppViewState::dispose";
    tray_->removeListener(this);
    window_->removeListener(this);
    listening_ = false;
}

QCoro::Task<> AppViewState::initTray()
{
    co_await tray_->setIcon(trayIconAsset_);
    // Built outside the co_await: g++ 12 cannot hold a braced list across a suspension point.
    const QList<TrayMenuItem> menu = {
        TrayMenuItem::item(QString::fromLatin1(showWindowKey), S::current().openApp()),
        TrayMenuItem::divider(),
        TrayMenuItem::item(QString::fromLatin1(exitAppKey), S::current().quitApp()),
    };
    co_await tray_->setMenu(menu);
}

void AppViewState::onTrayIconMouseDown()
{
    detach(tray_->popUpMenu(), "tray menu");
}

void AppViewState::onTrayIconRightMouseDown()
{
    detach(tray_->popUpMenu(), "tray menu");
}

void AppViewState::onTrayMenuItemClick(const QString& key)
{
    if (key == QLatin1String(showWindowKey))
        detach(window_->show(), "showing the window");
    else if (key == QLatin1String(exitAppKey))
        detach(window_->destroy(), "quitting");
}

void AppViewState::onWindowClose()
{
    qCDebug(lcApp) << "AppViewState::onWindowClose";
    detach(window_->hide(), "hiding the window");
}

void AppViewState::onWindowFocus()
{
    qCDebug(lcApp) << "AppViewState::onWindowFocus";
}

} // namespace brevalo
