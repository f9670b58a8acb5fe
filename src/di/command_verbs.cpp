#include "di/command_verbs.h"

#include "app/command_desk.h"
#include "app/prod_config.h"
#include "data/models/record/json_text.h"
#include "di/di.h"
#include "l10n/l10n.h"
#include "platform/common/single_instance_guard.h"
#include "utils/secret_masker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace brevalo {
namespace {

using Json = CommandDesk::Json;

// In the order they run when given together: set-up first, then the state, then the status.
const char* const verbs[] = {"sign-in", "team", "asset", "pause", "resume", "capture-now", "sign-out", "status"};

enum ExitCode { Done = 0, Refused = 1, BadConfiguration = 2, Unreachable = 4 };

void fail(const QString& message)
{
    writeMaskedLine(stderr, S::current().appName() + QStringLiteral(": ") + message);
}

// One line from standard input, never echoed on a terminal.
QString readPassword()
{
#ifdef Q_OS_UNIX
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs("Password: ", stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    std::string line;
    std::getline(std::cin, line);
#ifdef Q_OS_UNIX
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#endif
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// The program as its autostart entry starts it: to the tray when it has what it needs.
bool startInBackground()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--background")});
}

// Runs one command on the stored state, in this process.
Json runHere(ServiceLocator& services, const Json& command)
{
    CommandDesk desk(commandServices(services), nullptr);
    QByteArray reply;
    bool finished = false;
    desk.handle(QByteArray::fromStdString(command.dump())).then([&](const QByteArray& answer) {
        reply = answer;
        finished = true;
        QCoreApplication::exit(0);
    });
    if (!finished)
        QCoreApplication::exec();
    return parseJsonText(reply);
}

} // namespace

bool CommandVerbs::requested(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char* verb : verbs)
            if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i] + 2, verb) == 0)
                return true;
    return false;
}

int CommandVerbs::run(const QString& runtimeDirectory, const QString& instanceName)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(S::current().appName() +
                                     QStringLiteral(": the verbs act on the running instance, or on the stored "
                                                    "state when none runs."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption signIn(QStringLiteral("sign-in"),
                                    QStringLiteral("Sign in as the user; the password is read from standard input."),
                                    QStringLiteral("user"));
    const QCommandLineOption team(QStringLiteral("team"), QStringLiteral("Work in the team of this id or name."),
                                  QStringLiteral("team"));
    const QCommandLineOption asset(QStringLiteral("asset"),
                                   QStringLiteral("Capture to the screen-capture asset of this id or name."),
                                   QStringLiteral("asset"));
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("Afterwards, start the program in the tray if it is not running."));
    const QList<QCommandLineOption> plain = {
        {QStringLiteral("pause"), QStringLiteral("Pause the captures.")},
        {QStringLiteral("resume"), QStringLiteral("Resume the captures.")},
        {QStringLiteral("capture-now"),
         QStringLiteral("Capture and upload now (starts the program in the background when it is not running).")},
        {QStringLiteral("sign-out"), QStringLiteral("Sign out.")},
        {QStringLiteral("status"), QStringLiteral("Print the state as one JSON object.")},
    };
    parser.addOptions({signIn, team, asset, background});
    parser.addOptions(plain);
    parser.process(*QCoreApplication::instance());

    std::vector<Json> commands;
    if (parser.isSet(signIn))
        commands.push_back({{"verb", "sign-in"},
                            {"user", parser.value(signIn).toStdString()},
                            {"password", readPassword().toStdString()}});
    if (parser.isSet(team))
        commands.push_back({{"verb", "team"}, {"team", parser.value(team).toStdString()}});
    if (parser.isSet(asset))
        commands.push_back({{"verb", "asset"}, {"asset", parser.value(asset).toStdString()}});
    for (const QCommandLineOption& option : plain)
        if (parser.isSet(option))
            commands.push_back({{"verb", option.names().constFirst().toStdString()}});
    const bool startAfterwards = parser.isSet(background);

    SingleInstanceGuard guard(runtimeDirectory, instanceName);
    ServiceLocator* services = nullptr;
    bool running = true;
    for (const Json& command : commands) {
        const std::string verb = command["verb"].get<std::string>();
        Json reply;
        const std::optional<QByteArray> answer =
            running ? guard.sendCommand(QByteArray::fromStdString(command.dump())) : std::nullopt;
        if (answer) {
            reply = parseJsonText(*answer);
        } else {
            running = false;
            if (verb == "capture-now") {
                // Captures at once when it starts: the schedule begins with a capture.
                const bool started = startInBackground();
                reply = started ? Json{{"ok", true}, {"started", true}}
                                : Json{{"ok", false}, {"error", "the program could not be started"}};
            } else {
                if (!services) {
                    try {
                        services = &configureDependencies();
                    } catch (const ConfigError& error) {
                        fail(QString::fromUtf8(error.what()));
                        locator().reset();
                        return BadConfiguration;
                    }
                }
                reply = runHere(*services, command);
            }
        }
        if (!reply.is_object()) {
            fail(QStringLiteral("the running instance gave no usable answer"));
            return Refused;
        }
        if (verb != "status" && !reply.value("ok", false)) {
            fail(QString::fromStdString(verb + ": " + reply.value("error", std::string("failed"))));
            if (services)
                services->reset();
            return reply.value("unreachable", false) ? Unreachable : Refused;
        }
        writeMaskedLine(stdout, QString::fromStdString(verb == "status" ? reply.dump(2) : reply.dump()));
    }
    if (services)
        services->reset();
    if (startAfterwards && !guard.sendCommand(QByteArrayLiteral(R"({"verb":"status"})")) && !startInBackground()) {
        fail(QStringLiteral("the program could not be started"));
        return Refused;
    }
    return Done;
}

} // namespace brevalo
