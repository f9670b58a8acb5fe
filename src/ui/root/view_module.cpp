#include "ui/root/view_module.h"

#include "data/local/settings.h"
#include "platform/system_appearance.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/theme_setting.h"
#include "ui/common/message_catalogue.h"
#include "ui/root/main_window.h"
#include "utils/log_categories.h"

#include <QtQml/QQmlExtensionPlugin>

#include <type_traits>

Q_IMPORT_QML_PLUGIN(BrevaloPlugin)
Q_IMPORT_QML_PLUGIN(Brevalo_PagingPlugin)

extern "C" Q_DECL_EXPORT QWindow* brevalo_open_main_window(const brevalo::ViewModuleHost& host)
{
    using namespace brevalo;
    static_assert(std::is_same_v<decltype(&brevalo_open_main_window), OpenMainWindow>);
    MainWindow::chooseRenderer();
    ViewParts parts = host.parts;
    const auto options = parts.settings->appOptions.valueStream();
    parts.theme = std::make_shared<AppThemeState>(options, host.appearance->darkStream(), ThemeSetting::lightTheme(),
                                                  ThemeSetting::darkTheme(), ThemeSetting::fontFamily());
    parts.texts = std::make_shared<MessageCatalogue>(options, host.locale);
    auto window = std::make_unique<MainWindow>();
    if (!window->mount(viewServicesOver(std::move(parts))))
        qCCritical(lcUi) << "the view tree could not be built";
    return window.release();
}
