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
#include "platform/local_process.h"
#include "platform/platform_factory.h"
#include "platform/terminal_prompt.h"
#include "platform/window_service.h"
#include "utils/exit_codes.h"
#include "utils/log_categories.h"
#include "utils/log_file.h"
#include "utils/secret_masker.h"
#include "utils/standard_output.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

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

// Start-up messages go to standard error through the masker: a setting's text may hold a password.
void complain(const QString& message)
{
    writeMaskedLine(stderr, S::current().appName() + QStringLiteral(" cannot start: ") + message);
}

// Where the lock file and the command socket live: a folder that only this user can use. In one that
// another user can write, that user could listen first and get what a command carries.
std::optional<QString> privateRuntimeFolder()
{
    // The folder XDG_RUNTIME_DIR names, where set, is checked here and used as it is: Qt replaces one that does
    // not suit it by a folder of its own (with a warning only), and a program and a verb with different
    // views of the same variable would then not find each other (a verb answered "done" for nothing, a second
    // instance started). Only where it is unset does Qt's fallback in the temporary folder count.
#if defined(Q_OS_WIN)
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#else
    const QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = named.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : named;
#endif
    std::optional<QString> problem = QDir::isRelativePath(folder) && !folder.isEmpty()
                                         ? std::optional(QStringLiteral("is not an absolute path"))
                                         : privateFolderProblem(folder);
    if (!problem)
        return folder;
    complain(QStringLiteral("its private folder %1 %2. Set XDG_RUNTIME_DIR to a folder that only this user can "
                            "use (mode 0700).")
                 .arg(folder.isEmpty() ? QStringLiteral("(runtime-<user> in the temporary folder)")
                                       : QDir::toNativeSeparators(folder),
                      folder.isEmpty() ? QStringLiteral("cannot be made") : *problem));
    return std::nullopt;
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
}

int run(int argc, char* argv[])
{
    if (CommandVerbs::printDisplaysRequested(argc, argv) || CommandVerbs::requested(argc, argv))
        useParentConsole();
    if (CommandVerbs::printDisplaysRequested(argc, argv))
        return CommandVerbs::printDisplays(argc, argv);
    if (CommandVerbs::requested(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        const std::optional<QString> folder = privateRuntimeFolder();
        if (!folder)
            return ExitCode::UnsafeFolder;
        return CommandVerbs::run(*folder, instanceName);
    }
    tuneProcessMemory();
    GuardedApplication app(argc, argv);
    configureApplication(app);
    const Options options = parseCommandLine(app);
    LogFile log(LogFile::defaultPath());
    log.install();
    // Started at log-in, standard output is the session's log, which nothing rotates: the lines written
    // for a terminal go to the log file instead.
    setStandardOutputQuiet(options.background && !standardOutputIsTerminal());

    const std::optional<QString> folder = privateRuntimeFolder();
    if (!folder)
        return ExitCode::UnsafeFolder;
    SingleInstanceGuard guard(*folder, instanceName);
    switch (guard.launch()) {
    case SingleInstanceGuard::Launch::Run:
        break;
    case SingleInstanceGuard::Launch::HandedOver:
        return ExitCode::Done;
    case SingleInstanceGuard::Launch::Refused:
        complain(guard.lockProblem().isEmpty() ? QStringLiteral("it is already running but did not answer.")
                                               : guard.lockProblem());
        return ExitCode::Refused;
    }
    if (!guard.listenProblem().isEmpty())
        writeMaskedLine(stderr, S::current().appName() +
                                    QStringLiteral(": the command line cannot reach this instance: ") +
                                    guard.listenProblem());

    quitOnTerminationRequest();

    ServiceLocator* services = nullptr;
    try {
        services = &configureDependencies();
    } catch (const ConfigError& error) {
        complain(QString::fromUtf8(error.what()));
        // What was built before the failure holds Qt objects: release it while the application exists.
        locator().reset();
        return ExitCode::BadConfiguration;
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
                      complain(QString::fromUtf8(error.what()));
                      QCoreApplication::exit(ExitCode::Refused);
                  });
    });
    const ExitGuard exitGuard;
    const int exitCode = QApplication::exec();

    // Singletons hold Qt objects: they must go before the application object does.
    services->reset();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // Everything of the program's, the application object and its worker threads included, is gone by then.
    return endOfProcess(run(argc, argv));
}
