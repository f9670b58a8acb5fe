#include "app/app_startup.h"
#include "app/app_view_state.h"
#include "app/command_desk.h"
#include "app/prod_config.h"
#include "build_settings.h"
#include "di/command_verbs.h"
#include "di/di.h"
#include "l10n/l10n.h"
#include "platform/common/exit_guard.h"
#include "platform/common/guarded_application.h"
#include "platform/common/single_instance_guard.h"
#include "platform/platform_factory.h"
#include "platform/window_service.h"
#include "ui/root/main_window.h"
#include "utils/log_categories.h"
#include "utils/log_file.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(BrevaloPlugin)
Q_IMPORT_QML_PLUGIN(Brevalo_PagingPlugin)

namespace {

using namespace brevalo;

const QString instanceName = QStringLiteral("brevalo-screen-capture");

// The names that settle where the program keeps things; the same for the verbs' run without a display.
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Brevalo"));
    QCoreApplication::setApplicationName(QStringLiteral("brevalo-screen-capture"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(build::version));
}

void configureApplication(QApplication& app)
{
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("brevalo-screen-capture"));
    // A tray program: closing the window hides it, and only "Quit App" ends the run.
    app.setQuitOnLastWindowClosed(false);
}

struct Options {
    bool background = false;
};

Options parseCommandLine(QApplication& app)
{
    const QCommandLineOption logFile(QStringLiteral("log-file"),
                                     QStringLiteral("Print where the log file is, then exit."));
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("Started at log-in: with a sign-in and an asset stored, stay in the tray and capture "
                       "without showing the window."));
    QCommandLineParser parser;
    parser.setApplicationDescription(S::current().appName() +
                                     QStringLiteral(": captures the main display on a schedule and uploads it to the "
                                                    "chosen screen-capture asset. A second launch shows the running "
                                                    "instance's window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(logFile);
    parser.addOption(background);
    parser.process(app);
    if (parser.isSet(logFile)) {
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(LogFile::defaultPath())));
        std::exit(0);
    }
    return Options{.background = parser.isSet(background)};
}

QString runtimeDirectory()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    return directory;
}

// A mostly hidden tray program should hold no GPU context; QT_QUICK_BACKEND still overrides this.
void chooseRenderer()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

QCoro::Task<> start(ServiceLocator& services, Options options)
{
    // Named, not temporaries: g++ 12 mishandles temporaries that live across a co_await.
    const auto startup = services.get<AppStartup>();
    startup->setStartedInBackground(options.background);
    auto running = startup->run();
    co_await running;
    services.get<AppViewState>()->initState();
    startCaptureSession(services);
    if (!services.get<MainWindow>()->mount(viewServices(services)))
        throw std::runtime_error("the view tree could not be built");
}

} // namespace

int main(int argc, char* argv[])
{
    if (CommandVerbs::requested(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        return CommandVerbs::run(runtimeDirectory(), instanceName);
    }
    tuneProcessMemory();
    chooseRenderer();
    GuardedApplication app(argc, argv);
    configureApplication(app);
    const Options options = parseCommandLine(app);
    LogFile log(LogFile::defaultPath());
    log.install();

    SingleInstanceGuard guard(runtimeDirectory(), instanceName);
    if (!guard.tryToRun()) {
        if (guard.activateRunningInstance())
            return 0;
        std::fputs("Brevalo Screen Capture is already running but did not answer.\n", stderr);
        return 1;
    }

    quitOnTerminationRequest();

    ServiceLocator* services = nullptr;
    try {
        services = &configureDependencies();
    } catch (const ConfigError& error) {
        std::fprintf(stderr, "Brevalo Screen Capture cannot start: %s\n", error.what());
        // What was built before the failure holds Qt objects: release it while the application exists.
        locator().reset();
        return 2;
    }

    guard.setCommandHandler([services](QByteArray command) {
        const auto desk = services->get<CommandDesk>();
        return desk->handle(std::move(command));
    });
    QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &app, [services] {
        auto window = services->get<WindowService>();
        window->show().then([window] { return window->focus(); });
    });

    // Started from the event loop, so that a failing step can end it.
    QTimer::singleShot(0, &app, [services, options] {
        start(*services, options)
            .then([] {},
                  [](const std::exception& error) {
                      std::fprintf(stderr, "Brevalo Screen Capture cannot start: %s\n", error.what());
                      QCoreApplication::exit(1);
                  });
    });
    const ExitGuard exitGuard;
    const int exitCode = QApplication::exec();

    // Singletons hold Qt objects: they must go before the application object does.
    services->reset();
    return exitCode;
}
