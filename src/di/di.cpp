#include "di/di.h"

#include "app/app_config.h"
#include "app/app_startup.h"
#include "app/app_view_state.h"
#include "app/command_desk.h"
#include "app/device_locale.h"
#include "app/launch_at_startup_util.h"
#include "app/managed_choice.h"
#include "app/managed_config.h"
#include "app/prod_config.h"
#include "capture/screen_capturer_repository_impl.h"
#include "data/local/local_data_source.h"
#include "data/local/preferences_capture_grant_store.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "data/remote/client_credentials.h"
#include "data/remote/graphql/graphql_api_service.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"
#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "data/remote/restapi/rest_api_service.h"
#include "data/repositories/asset_repository_impl.h"
#include "data/repositories/setting_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "di/app_module.h"
#include "di/graphql_module.h"
#include "di/rest_module.h"
#include "domain/capture_access_allowed_use_case.h"
#include "domain/capture_session.h"
#include "domain/capture_switch_use_cases.h"
#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_asset_selected_stream_use_case.h"
#include "domain/get_auth_state_stream_use_case.h"
#include "domain/get_team_stream_use_case.h"
#include "domain/get_user_info_stream_use_case.h"
#include "domain/interval_capture_screen_use_case.h"
#include "domain/load_select_asset_list_use_case.h"
#include "domain/load_user_info_use_case.h"
#include "domain/login_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/request_capture_access_use_case.h"
#include "domain/save_asset_capture_use_case.h"
#include "domain/save_device_info_use_case.h"
#include "domain/save_team_use_case.h"
#include "domain/save_theme_mode_use_case.h"
#include "domain/subscribe_asset_use_case.h"
#include "platform/capture_grant_store.h"
#include "platform/common/qt_palette_appearance.h"
#include "platform/common/qt_tray_service.h"
#include "platform/common/qt_window_service.h"
#include "platform/device_info_service.h"
#include "platform/display_wake_lock.h"
#include "platform/launch_at_startup_service.h"
#include "platform/platform_factory.h"
#include "platform/screen_capture_service.h"
#include "platform/screen_lock_monitor.h"
#include "platform/sleep_monitor.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/theme_setting.h"
#include "ui/common/message_catalogue.h"
#include "ui/common/tray_status.h"
#include "ui/home/home_bloc.h"
#include "ui/login/login_bloc.h"
#include "ui/root/app_bloc.h"
#include "ui/root/main_window.h"
#include "ui/select_asset/select_asset_bloc.h"
#include "utils/log_categories.h"
#include "utils/streams/qt_scheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QStandardPaths>

namespace brevalo {
namespace {

const std::string prod = "prod";
const std::string httpUnauthenticated = "HttpUnauthenticated";
const std::string httpUpload = "HttpUpload";

// The display and the region that the administrator's file sets, stored as the user's own so that every
// view shows what is used. A display found among the connected ones is stored by what it is (its maker,
// model and serial too); one that is not connected now is stored by its name, and captured once it is.
QCoro::Task<> applyManagedDisplay(std::shared_ptr<LocalDataSource> local, QList<DisplayInfo> connected,
                                  std::optional<QString> display, std::optional<QRect> region)
{
    try {
        auto reading = local->displayChoice();
        DisplayChoice choice = co_await reading;
        const DisplayChoice stored = choice;
        if (display && *display == QLatin1String("primary")) {
            choice.display.reset();
            choice.displaySize.reset();
        } else if (display) {
            if (const std::optional<DisplayInfo> found = findDisplay(connected, *display)) {
                choice.display = found->identity;
                choice.displaySize = found->pixels.size();
            } else if (!choice.display || choice.display->name.compare(*display, Qt::CaseInsensitive) != 0) {
                choice.display = DisplayIdentity{*display, {}, {}, {}};
                choice.displaySize.reset();
            }
        }
        if (region)
            choice.region = region;
        if (choice != stored) {
            auto saving = local->saveDisplayChoice(choice);
            co_await saving;
        }
    } catch (const std::exception& error) {
        qCWarning(lcApp) << "the managed display could not be stored:" << error.what();
    }
}

// The program's window and the desktop services around it. Lazy: nothing is created on screen until the
// start sequence asks for it.
void registerDesktopShell(ServiceLocator& l)
{
    l.registerLazySingleton<DisplayWakeLock>([] { return createDisplayWakeLock(); });
    l.registerLazySingleton<LaunchAtStartupService>([] { return createLaunchAtStartupService(); });
    l.registerLazySingleton<DeviceInfoService>([] { return createDeviceInfoService(); });
    l.registerLazySingleton<LaunchAtStartupUtil>([&l] {
        // Symbolic links resolved, so that the login entry survives a moved link.
        const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        return std::make_shared<LaunchAtStartupUtil>(l.get<LaunchAtStartupService>(), executable);
    });
    l.registerLazySingleton<MainWindow>([] { return std::make_shared<MainWindow>(); });
    // Built after the window it serves, so torn down before it.
    l.registerLazySingleton<WindowService>([&l] { return std::make_shared<QtWindowService>(*l.get<MainWindow>()); });
    l.registerLazySingleton<TrayService>([] { return std::make_shared<QtTrayService>(); });
    l.registerLazySingleton<CommandDesk>([&l] {
        CommandDesk::Services services = commandServices(l);
        services.displays = [capture = l.get<ScreenCapturerRepository>()] {
            return std::optional<QList<DisplayInfo>>(capture->displays());
        };
        return std::make_shared<CommandDesk>(std::move(services), l.get<CaptureSession>());
    });
    l.registerLazySingleton<ManagedChoice>([&l] {
        const auto managed = l.get<ManagedConfig>();
        return std::make_shared<ManagedChoice>(l.get<CaptureSession>(), l.get<CommandDesk>(), l.get<LocalDataSource>(),
                                               ManagedChoice::Managed{QDir::toNativeSeparators(managed->path()),
                                                                      managed->team(), managed->asset(),
                                                                      managed->display()},
                                               *l.get<rx::Scheduler>());
    });
    l.registerLazySingleton<TrayStatus>([&l] { return std::make_shared<TrayStatus>(l.get<TrayService>()); });
    l.registerLazySingleton<SleepMonitor>([] { return createSleepMonitor(); });
    l.registerLazySingleton<ScreenLockMonitor>([] { return createScreenLockMonitor(); });
    l.registerLazySingleton<AppViewState>(
        [&l] { return std::make_shared<AppViewState>(l.get<TrayService>(), l.get<WindowService>(), trayIconAsset()); });
    l.registerLazySingleton<SystemAppearance>([] { return std::make_shared<QtPaletteAppearance>(); });
    l.registerLazySingleton<DeviceLocale>([] {
        // The operating system's preferred locale, as the view tree would first propose it.
        auto device = std::make_shared<DeviceLocale>();
        const QLocale system = QLocale::system();
        const QString country = QLocale::territoryToCode(system.territory());
        device->propose(Locale{QLocale::languageToCode(system.language()),
                               country.isEmpty() ? std::nullopt : std::optional<QString>(country)});
        return device;
    });
    l.registerLazySingleton<AppThemeState>([&l] {
        return std::make_shared<AppThemeState>(l.get<GetAppOptionsStreamUseCase>()->call(),
                                               l.get<SystemAppearance>()->darkStream(), ThemeSetting::lightTheme(),
                                               ThemeSetting::darkTheme(), ThemeSetting::fontFamily());
    });
    l.registerLazySingleton<MessageCatalogue>([&l] {
        return std::make_shared<MessageCatalogue>(l.get<GetAppOptionsStreamUseCase>()->call(), l.get<DeviceLocale>());
    });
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

ServiceLocator& configureDependencies(const ProdConfig::EnvironmentLookup& running)
{
    initLocator(locator(), prod, running);
    return locator();
}

void initLocator(ServiceLocator& l, const std::string& environment, const ProdConfig::EnvironmentLookup& running)
{
    l.setEnvironment(environment);
    const AppModule appModule;

    // The one clock of the program's timers.
    l.registerSingleton<rx::Scheduler>([] { return std::make_shared<rx::QtScheduler>(); });
    const RestModule restModule;
    l.registerSingleton<QNetworkAccessManager>([restModule] { return restModule.networkAccessManager(); });

    // Configuration: the endpoints and the OAuth client, for the "prod" environment only.
    // The administrator's managed file wins over the environment, which wins over the build.
    l.registerSingleton<ManagedConfig>(
        [] { return std::make_shared<ManagedConfig>(ManagedConfig::load(ManagedConfig::systemPath())); },
        {.name = {}, .environments = {prod}});
    // A verb's run beside a running program talks to that program's service, as that program's client: a
    // token from another service would be of no use to it.
    l.registerSingleton<AppConfig>(
        [&l, running] {
            if (running)
                return std::make_shared<ProdConfig>(ProdConfig::fromEnvironment(
                    running, [](const char* name) { return std::string("the running program's ") + name; }));
            const auto managed = l.get<ManagedConfig>();
            return std::make_shared<ProdConfig>(
                ProdConfig::fromEnvironment(managed->over(ProdConfig::processEnvironment()), managed->naming()));
        },
        {.name = {}, .environments = {prod}});
    l.registerSingleton<ClientCredentials>(
        [&l, running] {
            return std::make_shared<ClientCredentials>(ProdConfig::credentialsFromEnvironment(
                running ? running : l.get<ManagedConfig>()->over(ProdConfig::processEnvironment())));
        },
        {.name = {}, .environments = {prod}});
    // The HTTP logger both clients share.
    l.registerSingleton<HttpLogger>([restModule] { return restModule.logInterceptor(); });
    // The preferences file.
    l.registerSingleton<RxPreferences>([appModule] { return appModule.rxPrefs(); });
    // Screen capture: the platform's service, the repository over it and the permission check.
    l.registerLazySingleton<ScreenCaptureService>([&l] {
        return createScreenCaptureService(std::make_shared<PreferencesCaptureGrantStore>(l.get<RxPreferences>()));
    });
    l.registerLazySingleton<ScreenCapturerRepository>([&l] {
        return std::make_shared<ScreenCapturerRepositoryImpl>(
            l.get<ScreenCaptureService>(),
            [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); },
            [] { return QDateTime::currentMSecsSinceEpoch(); }, l.get<ScreenLockMonitor>());
    });
    l.registerFactory<CaptureAccessAllowedUseCase>(
        [&l] { return std::make_shared<CaptureAccessAllowedUseCase>(l.get<ScreenCapturerRepository>()); });
    // The two HTTP clients: the token endpoint and the upload service.
    l.registerSingleton<HttpClient>(
        [&l, restModule] {
            return restModule.authenticationClient(*l.get<AppConfig>(), l.get<QNetworkAccessManager>(),
                                                   l.get<HttpLogger>(), *l.get<rx::Scheduler>());
        },
        {.name = httpUnauthenticated, .environments = {}});
    l.registerSingleton<HttpClient>(
        [&l, restModule] {
            return restModule.uploadClient(*l.get<AppConfig>(), l.get<QNetworkAccessManager>(), l.get<HttpLogger>(),
                                           *l.get<rx::Scheduler>());
        },
        {.name = httpUpload, .environments = {}});
    // The preferences store, with the credential store for the token and the in-memory user information.
    l.registerLazySingleton<LocalDataSource>([&l, appModule] {
        return std::make_shared<PreferencesDataSource>(
            l.get<RxPreferences>(), appModule.secretStore(),
            std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt));
    });
    // The token endpoint and the upload, over the two clients.
    l.registerLazySingleton<RemoteDataSource>([&l] {
        return std::make_shared<RestApiService>(l.get<HttpClient>(httpUnauthenticated), l.get<HttpClient>(httpUpload),
                                                *l.get<ClientCredentials>());
    });
    // Asking for the screen-recording permission.
    l.registerFactory<RequestCaptureAccessUseCase>(
        [&l] { return std::make_shared<RequestCaptureAccessUseCase>(l.get<ScreenCapturerRepository>()); });
    // Appearance, locale and team.
    l.registerLazySingleton<SettingRepository>(
        [&l] { return std::make_shared<SettingRepositoryImpl>(l.get<LocalDataSource>()); });
    auto graphqlModule =
        std::make_shared<GraphqlModule>(l.get<QNetworkAccessManager>(), l.get<HttpLogger>(), *l.get<rx::Scheduler>());
    // The WebSocket link, which follows the stored token from now on.
    l.registerSingleton<GraphqlWebSocketLink>([&l, graphqlModule] {
        return graphqlModule->webSocketLink(*l.get<AppConfig>(), l.get<LocalDataSource>(), l.get<RemoteDataSource>());
    });
    // Reading the app options and the team. The one-shot reads (of the options, the team, the
    // authentication state and one asset) and the locale's save are use cases that nothing looks up: they
    // stay in domain/ and are not registered.
    l.registerFactory<GetAppOptionsStreamUseCase>(
        [&l] { return std::make_shared<GetAppOptionsStreamUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<GetTeamStreamUseCase>(
        [&l] { return std::make_shared<GetTeamStreamUseCase>(l.get<SettingRepository>()); });
    // The HTTP link with its authorization step.
    l.registerSingleton<GraphqlHttpLink>([&l, graphqlModule] {
        return graphqlModule->apiLink(*l.get<AppConfig>(), l.get<LocalDataSource>(), l.get<RemoteDataSource>());
    });
    // Saving the team and the theme mode.
    l.registerFactory<SaveTeamUseCase>([&l] { return std::make_shared<SaveTeamUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<SaveThemeModeUseCase>(
        [&l] { return std::make_shared<SaveThemeModeUseCase>(l.get<SettingRepository>()); });
    // The GraphQL client over both links.
    l.registerSingleton<GraphqlClient>([&l, graphqlModule] {
        return graphqlModule->graphQLClient(l.get<GraphqlHttpLink>(), l.get<GraphqlWebSocketLink>());
    });
    // The GraphQL operations.
    l.registerLazySingleton<RemoteDataSourceGraphql>(
        [&l] { return std::make_shared<GraphqlApiService>(l.get<GraphqlClient>(), l.get<LocalDataSource>()); });
    // The account: sign-in, sign-out, profile and device registration.
    l.registerLazySingleton<UserRepository>([&l] {
        return std::make_shared<UserRepositoryImpl>(l.get<RemoteDataSource>(), l.get<LocalDataSource>(),
                                                    l.get<RemoteDataSourceGraphql>(), l.get<DeviceInfoService>());
    });
    // The asset selection, its refresh and live changes, and reading one asset.
    l.registerLazySingleton<AssetRepository>([&l] {
        return std::make_shared<AssetRepositoryImpl>(l.get<LocalDataSource>(), l.get<RemoteDataSourceGraphql>(),
                                                     l.get<RemoteDataSource>());
    });
    l.registerFactory<GetAssetCaptureStreamUseCase>(
        [&l] { return std::make_shared<GetAssetCaptureStreamUseCase>(l.get<AssetRepository>()); });
    // The authentication state and the user information.
    l.registerFactory<GetAuthStateStreamUseCase>(
        [&l] { return std::make_shared<GetAuthStateStreamUseCase>(l.get<UserRepository>()); });
    l.registerFactory<GetUserInfoStreamUseCase>(
        [&l] { return std::make_shared<GetUserInfoStreamUseCase>(l.get<UserRepository>()); });
    // The capture cycle: one for the program, so that no two cycles ever overlap.
    l.registerLazySingleton<IntervalCaptureScreenUseCase>([&l] {
        return std::make_shared<IntervalCaptureScreenUseCase>(l.get<ScreenCapturerRepository>(),
                                                              l.get<AssetRepository>(), l.get<WindowService>(),
                                                              *l.get<rx::Scheduler>());
    });
    l.registerFactory<GetUploadRetryStreamUseCase>(
        [&l] { return std::make_shared<GetUploadRetryStreamUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<SaveUploadRetryUseCase>(
        [&l] { return std::make_shared<SaveUploadRetryUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<GetUploadBlankFramesStreamUseCase>(
        [&l] { return std::make_shared<GetUploadBlankFramesStreamUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<SaveUploadBlankFramesUseCase>(
        [&l] { return std::make_shared<SaveUploadBlankFramesUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<GetUploadOnlyChangedStreamUseCase>(
        [&l] { return std::make_shared<GetUploadOnlyChangedStreamUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<SaveUploadOnlyChangedUseCase>(
        [&l] { return std::make_shared<SaveUploadOnlyChangedUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<GetDisplayChoiceStreamUseCase>(
        [&l] { return std::make_shared<GetDisplayChoiceStreamUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<SaveDisplayChoiceUseCase>(
        [&l] { return std::make_shared<SaveDisplayChoiceUseCase>(l.get<SettingRepository>()); });
    l.registerFactory<GetSettingsWriteFailureStreamUseCase>(
        [&l] { return std::make_shared<GetSettingsWriteFailureStreamUseCase>(l.get<SettingRepository>()); });
    // What runs while a user is signed in, for the whole run.
    l.registerLazySingleton<CaptureSession>([&l] {
        return std::make_shared<CaptureSession>(
            CaptureSession::UseCases{
                .authState = l.get<GetAuthStateStreamUseCase>(),
                .loadUserInfo = l.get<LoadUserInfoUseCase>(),
                .captureAccessAllowed = l.get<CaptureAccessAllowedUseCase>(),
                .assetCapture = l.get<GetAssetCaptureStreamUseCase>(),
                .saveAssetCapture = l.get<SaveAssetCaptureUseCase>(),
                .subscribeAsset = l.get<SubscribeAssetUseCase>(),
                .capture = l.get<IntervalCaptureScreenUseCase>(),
                .uploadRetry = l.get<GetUploadRetryStreamUseCase>(),
                .saveUploadRetry = l.get<SaveUploadRetryUseCase>(),
                .uploadBlankFrames = l.get<GetUploadBlankFramesStreamUseCase>(),
                .saveUploadBlankFrames = l.get<SaveUploadBlankFramesUseCase>(),
                .uploadOnlyChanged = l.get<GetUploadOnlyChangedStreamUseCase>(),
                .saveUploadOnlyChanged = l.get<SaveUploadOnlyChangedUseCase>(),
                .displayChoice = l.get<GetDisplayChoiceStreamUseCase>(),
                .saveDisplayChoice = l.get<SaveDisplayChoiceUseCase>(),
                .settingsWriteFailure = l.get<GetSettingsWriteFailureStreamUseCase>(),
            },
            *l.get<rx::Scheduler>(), [] { return QDateTime::currentMSecsSinceEpoch(); });
    });
    // Loading the profile, signing in and out.
    l.registerFactory<LoadSelectAssetListUseCase>(
        [&l] { return std::make_shared<LoadSelectAssetListUseCase>(l.get<AssetRepository>()); });
    l.registerFactory<LoadUserInfoUseCase>(
        [&l] { return std::make_shared<LoadUserInfoUseCase>(l.get<UserRepository>()); });
    l.registerFactory<LoginUseCase>([&l] { return std::make_shared<LoginUseCase>(l.get<UserRepository>()); });
    l.registerFactory<LogoutUseCase>([&l] { return std::make_shared<LogoutUseCase>(l.get<UserRepository>()); });
    // Changing the selection, registering the computer, following the asset.
    l.registerFactory<SaveAssetCaptureUseCase>(
        [&l] { return std::make_shared<SaveAssetCaptureUseCase>(l.get<AssetRepository>()); });
    l.registerFactory<SaveDeviceInfoUseCase>(
        [&l] { return std::make_shared<SaveDeviceInfoUseCase>(l.get<UserRepository>()); });
    l.registerFactory<SubscribeAssetUseCase>(
        [&l] { return std::make_shared<SubscribeAssetUseCase>(l.get<AssetRepository>()); });

    registerDesktopShell(l);
}

CommandDesk::Services commandServices(ServiceLocator& l)
{
    CommandDesk::Services services{
        .local = l.get<LocalDataSource>(),
        .remote = l.get<RemoteDataSource>(),
        .users = l.get<UserRepository>(),
        .assets = l.get<AssetRepository>(),
        .logout = l.get<LogoutUseCase>(),
        .saveTeam = l.get<SaveTeamUseCase>(),
        .saveAssetCapture = l.get<SaveAssetCaptureUseCase>(),
        .launchAtStartup = l.get<LaunchAtStartupUtil>(),
        // The running program's displays are its capture service's; the verbs' own run asks elsewhere.
        .displays = {},
        .displayManagedBy = {},
        .regionManagedBy = {},
        .teamManagedBy = {},
        .assetManagedBy = {},
        .config = l.isRegistered<AppConfig>() ? l.get<AppConfig>() : nullptr,
        .credentials = l.isRegistered<ClientCredentials>() ? std::optional(*l.get<ClientCredentials>()) : std::nullopt,
    };
    if (l.isRegistered<ManagedConfig>()) {
        const auto managed = l.get<ManagedConfig>();
        const QString file = QDir::toNativeSeparators(managed->path());
        if (managed->display())
            services.displayManagedBy = file;
        if (managed->region())
            services.regionManagedBy = file;
        if (managed->team())
            services.teamManagedBy = file;
        if (managed->asset())
            services.assetManagedBy = file;
    }
    return services;
}

void startCaptureSession(ServiceLocator& l)
{
    const auto session = l.get<CaptureSession>();
    l.get<TrayStatus>()->follow(session->stateStream());
    session->keepDisplayAwakeWith(l.get<DisplayWakeLock>());
    const auto link = l.get<GraphqlWebSocketLink>();
    l.get<SleepMonitor>()->setResumeHandler([session, link] {
        // The old connection most likely died unnoticed during the sleep.
        link->reconnectNow();
        session->resumed();
    });
    l.get<ScreenLockMonitor>()->setChangeHandler([session] { session->screenChanged(); });
    // A display plugged in or out, or another made the primary one: the status and the views say at once
    // which one the captures take, and which there are. Queued: the screen list is settled by then.
    if (qGuiApp) {
        const auto displaysChanged = [weak = std::weak_ptr<CaptureSession>(session)] {
            if (const auto alive = weak.lock())
                alive->displaysChanged();
        };
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, displaysChanged, Qt::QueuedConnection);
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, qGuiApp, displaysChanged, Qt::QueuedConnection);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, displaysChanged,
                         Qt::QueuedConnection);
    }
    l.get<ManagedChoice>()->start();
    // The managed value is stored as the user's, so that every view shows what is used.
    if (l.isRegistered<ManagedConfig>()) {
        const auto managed = l.get<ManagedConfig>();
        if (managed->display() || managed->region())
            applyManagedDisplay(l.get<LocalDataSource>(), l.get<ScreenCapturerRepository>()->displays(),
                                managed->display(), managed->region());
        if (const std::optional<bool> blank = managed->uploadBlankFrames())
            l.get<SettingRepository>()->saveUploadBlankFrames(*blank).then([] {}, [](const std::exception&) {});
        if (const std::optional<bool> onlyChanged = managed->uploadOnlyChanged())
            l.get<SettingRepository>()->saveUploadOnlyChanged(*onlyChanged).then([] {}, [](const std::exception&) {});
        l.get<ScreenCapturerRepository>()->setPrimaryStandsIn(managed->primaryStandsIn().value_or(false));
        l.get<ScreenCapturerRepository>()->setUnchangedRule(
            managed->maxUnchangedMinutes().value_or(ScreenCapturerRepositoryImpl::defaultMaxUnchangedMs / 60000) *
                qint64(60000),
            managed->ignoreAreas());
    }
    session->start();
}

ViewServices viewServices(ServiceLocator& l)
{
    ViewServices services;
    services.scheduler = l.get<rx::Scheduler>();
    services.theme = l.get<AppThemeState>();
    services.texts = l.get<MessageCatalogue>();
    services.launchAtStartup = l.get<LaunchAtStartupUtil>();
    if (l.isRegistered<ManagedConfig>()) {
        const auto managed = l.get<ManagedConfig>();
        services.teamManaged = managed->team().has_value();
        services.assetManaged = managed->asset().has_value();
        services.uploadBlankFramesManaged = managed->uploadBlankFrames().has_value();
        services.uploadOnlyChangedManaged = managed->uploadOnlyChanged().has_value();
        services.displayManaged = managed->display() || managed->region();
    }
    services.startApp = [&l](AppBloc& bloc) {
        bloc.start(l.get<GetAuthStateStreamUseCase>(), l.get<GetAppOptionsStreamUseCase>(),
                   l.get<GetUserInfoStreamUseCase>(), l.get<SaveDeviceInfoUseCase>());
    };
    services.startLogin = [&l](LoginBloc& bloc) { bloc.start(l.get<LoginUseCase>()); };
    services.startHome = [&l](HomeBloc& bloc) {
        bloc.start(l.get<LogoutUseCase>(), l.get<SaveThemeModeUseCase>(), l.get<GetTeamStreamUseCase>(),
                   l.get<SaveTeamUseCase>(), l.get<GetAppOptionsStreamUseCase>(), l.get<RequestCaptureAccessUseCase>(),
                   l.get<CaptureSession>());
    };
    // A new use case per picker: it remembers the listing of that picker.
    services.startSelectAsset = [&l](SelectAssetBloc& bloc) {
        bloc.start(l.get<LoadSelectAssetListUseCase>(), l.get<rx::Scheduler>());
    };
    return services;
}

} // namespace brevalo
