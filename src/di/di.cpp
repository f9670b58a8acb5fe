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
#include "data/local/settings.h"
#include "data/remote/client_credentials.h"
#include "data/remote/graphql/graphql_api_service.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"
#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "data/remote/restapi/rest_api_service.h"
#include "data/repositories/asset_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "di/app_module.h"
#include "di/graphql_module.h"
#include "di/rest_module.h"
#include "di/view_module.h"
#include "domain/capture_session.h"
#include "domain/interval_capture_screen_use_case.h"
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
#include "ui/common/tray_status.h"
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
void applyManagedDisplay(Settings& settings, const QList<DisplayInfo>& connected, const std::optional<QString>& display,
                         const std::optional<QRect>& region)
{
    DisplayChoice choice = settings.display.value();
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
    if (choice != stored)
        settings.display.set(choice);
}

// The rows that the administrator's file sets: the user's controls show them, disabled, and the verbs
// refuse them.
void lockManaged(Settings& settings, const ManagedConfig& managed)
{
    const QString file = QDir::toNativeSeparators(managed.path());
    const auto by = [&file](bool set) { return set ? std::optional<QString>(file) : std::nullopt; };
    settings.team.setManagedBy(by(managed.team().has_value()));
    settings.selection.setManagedBy(by(managed.asset().has_value()));
    settings.uploadBlankFrames.setManagedBy(by(managed.uploadBlankFrames().has_value()));
    settings.uploadOnlyChanged.setManagedBy(by(managed.uploadOnlyChanged().has_value()));
    // A region is in the pixels of one display: a managed region holds the display too.
    settings.display.setManagedBy(by(managed.display() || managed.region()));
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
    // The window and its view tree (Qt Quick, the QML engine, the pages) are made when the window is first
    // shown, from a module loaded then: a program started at login into the tray maps none of them.
    l.registerLazySingleton<QWindow>(
        [&l] { return std::shared_ptr<QWindow>(ViewModule::openMainWindow(viewModuleHost(l))); });
    l.registerLazySingleton<WindowService>(
        [&l] { return std::make_shared<QtWindowService>([&l]() -> QWindow* { return l.get<QWindow>().get(); }); });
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
        return std::make_shared<ManagedChoice>(l.get<CaptureSession>(), l.get<CommandDesk>(), l.get<Settings>(),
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
    l.registerFactory<AppStartup>([&l] {
        return std::make_shared<AppStartup>(l.get<LocalDataSource>(), l.get<Settings>(), l.get<LaunchAtStartupUtil>(),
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
    // The preferences file, and what the user sets in it.
    l.registerSingleton<RxPreferences>([appModule] { return appModule.rxPrefs(); });
    l.registerLazySingleton<Settings>([&l] {
        auto settings = std::make_shared<Settings>(l.get<RxPreferences>());
        if (l.isRegistered<ManagedConfig>())
            lockManaged(*settings, *l.get<ManagedConfig>());
        return settings;
    });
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
            std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt), l.get<Settings>());
    });
    // The token endpoint and the upload, over the two clients.
    l.registerLazySingleton<RemoteDataSource>([&l] {
        return std::make_shared<RestApiService>(l.get<HttpClient>(httpUnauthenticated), l.get<HttpClient>(httpUpload),
                                                *l.get<ClientCredentials>());
    });
    auto graphqlModule =
        std::make_shared<GraphqlModule>(l.get<QNetworkAccessManager>(), l.get<HttpLogger>(), *l.get<rx::Scheduler>());
    // The WebSocket link, which follows the stored token from now on.
    l.registerSingleton<GraphqlWebSocketLink>([&l, graphqlModule] {
        return graphqlModule->webSocketLink(*l.get<AppConfig>(), l.get<LocalDataSource>(), l.get<RemoteDataSource>());
    });
    // The HTTP link with its authorization step.
    l.registerSingleton<GraphqlHttpLink>([&l, graphqlModule] {
        return graphqlModule->apiLink(*l.get<AppConfig>(), l.get<LocalDataSource>(), l.get<RemoteDataSource>());
    });
    // The GraphQL client over both links.
    l.registerSingleton<GraphqlClient>([&l, graphqlModule] {
        return graphqlModule->graphQLClient(l.get<GraphqlHttpLink>(), l.get<GraphqlWebSocketLink>());
    });
    // The GraphQL operations.
    l.registerLazySingleton<RemoteDataSourceGraphql>(
        [&l] { return std::make_shared<GraphqlApiService>(l.get<GraphqlClient>(), l.get<Settings>()); });
    // The account: sign-in, sign-out, profile and device registration.
    l.registerLazySingleton<UserRepository>([&l] {
        return std::make_shared<UserRepositoryImpl>(l.get<RemoteDataSource>(), l.get<LocalDataSource>(),
                                                    l.get<Settings>(), l.get<RemoteDataSourceGraphql>(),
                                                    l.get<DeviceInfoService>());
    });
    // The selection's refresh and live changes, the listing, the upload.
    l.registerLazySingleton<AssetRepository>([&l] {
        return std::make_shared<AssetRepositoryImpl>(l.get<LocalDataSource>(), l.get<Settings>(),
                                                     l.get<RemoteDataSourceGraphql>(), l.get<RemoteDataSource>());
    });
    // The capture cycle: one for the program, so that no two cycles ever overlap.
    l.registerLazySingleton<IntervalCaptureScreenUseCase>([&l] {
        return std::make_shared<IntervalCaptureScreenUseCase>(l.get<ScreenCapturerRepository>(),
                                                              l.get<AssetRepository>(), l.get<WindowService>(),
                                                              *l.get<rx::Scheduler>());
    });
    // What runs while a user is signed in, for the whole run.
    l.registerLazySingleton<CaptureSession>([&l] {
        return std::make_shared<CaptureSession>(
            CaptureSession::Services{
                .users = l.get<UserRepository>(),
                .assets = l.get<AssetRepository>(),
                .capturer = l.get<ScreenCapturerRepository>(),
                .capture = l.get<IntervalCaptureScreenUseCase>(),
                .settings = l.get<Settings>(),
            },
            *l.get<rx::Scheduler>(), [] { return QDateTime::currentMSecsSinceEpoch(); });
    });
    registerDesktopShell(l);
}

CommandDesk::Services commandServices(ServiceLocator& l)
{
    CommandDesk::Services services{
        .local = l.get<LocalDataSource>(),
        .remote = l.get<RemoteDataSource>(),
        .users = l.get<UserRepository>(),
        .assets = l.get<AssetRepository>(),
        .settings = l.get<Settings>(),
        .launchAtStartup = l.get<LaunchAtStartupUtil>(),
        // The running program's displays are its capture service's; the verbs' own run asks elsewhere.
        .displays = {},
        .regionManagedBy = {},
        .config = l.isRegistered<AppConfig>() ? l.get<AppConfig>() : nullptr,
        .credentials = l.isRegistered<ClientCredentials>() ? std::optional(*l.get<ClientCredentials>()) : std::nullopt,
    };
    if (l.isRegistered<ManagedConfig>()) {
        const auto managed = l.get<ManagedConfig>();
        if (managed->region())
            services.regionManagedBy = QDir::toNativeSeparators(managed->path());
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
        Settings& settings = *l.get<Settings>();
        if (managed->display() || managed->region())
            applyManagedDisplay(settings, l.get<ScreenCapturerRepository>()->displays(), managed->display(),
                                managed->region());
        if (const std::optional<bool> blank = managed->uploadBlankFrames())
            settings.uploadBlankFrames.set(*blank);
        if (const std::optional<bool> onlyChanged = managed->uploadOnlyChanged())
            settings.uploadOnlyChanged.set(*onlyChanged);
        l.get<ScreenCapturerRepository>()->setPrimaryStandsIn(managed->primaryStandsIn().value_or(false));
        l.get<ScreenCapturerRepository>()->setUnchangedRule(
            managed->maxUnchangedMinutes().value_or(ScreenCapturerRepositoryImpl::defaultMaxUnchangedMs / 60000) *
                qint64(60000),
            managed->ignoreAreas());
    }
    session->start();
}

ViewModuleHost viewModuleHost(ServiceLocator& l)
{
    ViewModuleHost host;
    host.parts = ViewParts{
        .scheduler = l.get<rx::Scheduler>(),
        // Made by the module.
        .theme = nullptr,
        .texts = nullptr,
        .launchAtStartup = l.get<LaunchAtStartupUtil>(),
        .settings = l.get<Settings>(),
        .users = l.get<UserRepository>(),
        .assets = l.get<AssetRepository>(),
        .capturer = l.get<ScreenCapturerRepository>(),
        .session = [&l] { return l.get<CaptureSession>(); },
    };
    host.appearance = l.get<SystemAppearance>();
    host.locale = l.get<DeviceLocale>();
    return host;
}

} // namespace brevalo
