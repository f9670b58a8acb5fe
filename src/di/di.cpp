#include "di/di.h"

#include "app_config.h"
#include "app_router.h"
#include "app_startup.h"
#include "app_view_state.h"
#include "client_credentials.h"
#include "data/local/local_data_source.h"
#include "data/local/preferences_data_source.h"
#include "data/local/rx_preferences.h"
#include "di/app_module.h"
#include "platform/common/qt_tray_service.h"
#include "platform/common/qt_window_service.h"
#include "platform/display_wake_lock.h"
#include "platform/launch_at_startup_service.h"
#include "platform/platform_factory.h"
#include "prod_config.h"
#include "ui/main_window.h"
#include "utils/launch_at_startup_util.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace brevalo {
namespace {

const std::string prod = "prod";

// The program's window and the desktop services around it. Lazy: nothing is created on screen until the
// start sequence asks for it.
void registerDesktopShell(ServiceLocator& l)
{
    l.registerLazySingleton<DisplayWakeLock>([] { return createDisplayWakeLock(); });
    l.registerLazySingleton<LaunchAtStartupService>([] { return createLaunchAtStartupService(); });
    l.registerLazySingleton<LaunchAtStartupUtil>([&l] {
        // Symbolic links resolved, so that the login entry survives a moved link.
        const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        return std::make_shared<LaunchAtStartupUtil>(l.get<LaunchAtStartupService>(), executable);
    });
    l.registerLazySingleton<MainWindow>([] { return std::make_shared<MainWindow>(); });
    // Built after the window it serves, so torn down before it.
    l.registerLazySingleton<WindowService>([&l] { return std::make_shared<QtWindowService>(*l.get<MainWindow>()); });
    l.registerLazySingleton<TrayService>([] { return std::make_shared<QtTrayService>(); });
    l.registerLazySingleton<AppViewState>([&l] {
        return std::make_shared<AppViewState>(l.get<TrayService>(), l.get<WindowService>(), trayIconAsset());
    });
    l.registerLazySingleton<AppRouter>([] { return std::make_shared<AppRouter>(); });
    l.registerFactory<AppStartup>([&l] {
        return std::make_shared<AppStartup>(l.get<LocalDataSource>(), l.get<LaunchAtStartupUtil>(),
                                            l.get<DisplayWakeLock>(), l.get<WindowService>());
    });
}

} // namespace

ServiceLocator& locator()
{
    static ServiceLocator instance;
    return instance;
}

ServiceLocator& configureDependencies()
{
    initLocator(locator(), prod);
    return locator();
}

void initLocator(ServiceLocator& l, const std::string& environment)
{
    l.setEnvironment(environment);
    const AppModule appModule;

    // 1
    l.registerSingleton<AppConfig>([] { return std::make_shared<ProdConfig>(ProdConfig::fromEnvironment()); },
                                   {.name = {}, .environments = {prod}});
    l.registerSingleton<ClientCredentials>(
        [] { return std::make_shared<ClientCredentials>(ProdConfig::credentialsFromEnvironment()); },
        {.name = {}, .environments = {prod}});
    // 3
    l.registerSingleton<RxPreferences>([appModule] { return appModule.rxPrefs(); });
    // 8
    l.registerLazySingleton<LocalDataSource>([&l, appModule] {
        return std::make_shared<PreferencesDataSource>(
            l.get<RxPreferences>(), appModule.secretStore(),
            std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt));
    });

    registerDesktopShell(l);
}

} // namespace brevalo
