#include "di/command_verbs.h"

#include "app/command_desk.h"
#include "app/prod_config.h"
#include "data/models/display_choice_json.h"
#include "data/models/record/json_text.h"
#include "di/di.h"
#include "l10n/l10n.h"
#include "platform/capture_grant_store.h"
#include "platform/common/single_instance_guard.h"
#include "platform/local_process.h"
#include "platform/platform_factory.h"
#include "platform/screen_capture_service.h"
#include "platform/terminal_prompt.h"
#include "utils/exit_codes.h"
#include "utils/log_file.h"
#include "utils/secret_masker.h"
#include "utils/standard_output.h"
#include "utils/terminal_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace brevalo {
namespace {

using Json = CommandDesk::Json;

const char* const printDisplaysOption = "--print-displays";
// Opening a display and listing it takes a moment; one that does not answer is no display to list.
constexpr int kPrintDisplaysMs = 15 * 1000;

// A command that may go to the service (a listing of pages, a profile) waits for it: GraphQL calls end
// within two minutes. The others answer at once from a running instance that is not hung.
constexpr int kServiceCommandMs = 150 * 1000;
constexpr int kLocalCommandMs = 30 * 1000;
// How long a program started in the background has to start answering.
constexpr int kStartMs = 30 * 1000;

// Every line goes to a terminal: masked, and with the service's names unable to act on it. An answer printed
// over several lines (the status) keeps its own line breaks; JSON writes those within its texts as \n.
void writeLine(std::FILE* stream, const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = escapeControlCharacters(line);
    writeMaskedLine(stream, lines.join(u'\n'));
}

void fail(const QString& message)
{
    writeMaskedLine(stderr, escapeControlCharacters(S::current().appName() + QStringLiteral(": ") + message));
}

// A reply is decoded totally: a member of the wrong type counts as absent.
bool flag(const Json& reply, const char* key)
{
    return reply.is_object() && reply.contains(key) && reply[key].is_boolean() && reply[key].get<bool>();
}

QString text(const Json& reply, const char* key)
{
    return reply.is_object() && reply.contains(key) && reply[key].is_string()
               ? QString::fromStdString(reply[key].get<std::string>())
               : QString();
}

// Runs the event loop until the verb has answered; what it threw is answered as a failure.
Json awaitReply(QCoro::Task<Json> task)
{
    std::optional<Json> reply;
    task.then(
        [&reply](const Json& answer) {
            reply = answer;
            QCoreApplication::exit(0);
        },
        [&reply](const std::exception& error) {
            reply = CommandDesk::failure(error);
            QCoreApplication::exit(0);
        });
    if (!reply)
        QCoreApplication::exec();
    return *reply;
}

// No grant is kept by a process that only lists the displays.
class NoGrants : public CaptureGrantStore {
public:
    std::optional<QString> load() const override { return std::nullopt; }
    void save(const std::optional<QString>&) override {}
};

// The displays as a second process of the program sees them on the display in reach (DISPLAY, or
// WAYLAND_DISPLAY); absent when there is none or it cannot be opened.
std::optional<QList<DisplayInfo>> displaysInReach()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::nullopt;
    QProcess lister;
    lister.setProgram(QCoreApplication::applicationFilePath());
    lister.setArguments({QString::fromLatin1(printDisplaysOption)});
    lister.setStandardErrorFile(QProcess::nullDevice());
    lister.start();
    if (!lister.waitForFinished(kPrintDisplaysMs)) {
        lister.kill();
        lister.waitForFinished();
        return std::nullopt;
    }
    if (lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0)
        return std::nullopt;
    const Json list = parseJsonText(lister.readAllStandardOutput());
    if (!list.is_array())
        return std::nullopt;
    QList<DisplayInfo> displays;
    for (const Json& entry : list)
        if (const std::optional<DisplayInfo> display = DisplayChoiceJson::toDisplay(entry))
            displays << *display;
    return displays;
}

// "HDMI-1 1920x1080+0+0 primary captured "DEL U2720Q CN0001"": a line per display, as --display list
// prints them.
QString displayLine(const Json& display)
{
    const auto number = [&display](const char* key) {
        return display.contains(key) && display[key].is_number_integer() ? display[key].get<qint64>() : 0;
    };
    QString line = text(display, "name") + QStringLiteral(" %1x%2%3%4%5%6")
                                               .arg(number("width"))
                                               .arg(number("height"))
                                               .arg(number("x") < 0 ? QString() : QStringLiteral("+"))
                                               .arg(number("x"))
                                               .arg(number("y") < 0 ? QString() : QStringLiteral("+"))
                                               .arg(number("y"));
    if (flag(display, "primary"))
        line += QStringLiteral(" primary");
    if (flag(display, "used"))
        line += QStringLiteral(" captured");
    const QString monitor =
        QStringList{text(display, "manufacturer"), text(display, "model"), text(display, "serialNumber")}
            .join(u' ')
            .simplified();
    if (!monitor.isEmpty())
        line += QStringLiteral(" \"") + monitor + u'"';
    return line;
}

// The configuration verb's members by the variables they stand for.
const std::pair<const char*, const char*> configurationKeys[] = {
    {"BREVALO_SERVER_URL", "serverUrl"},
    {"BREVALO_GRAPHQL_URL", "graphqlUrl"},
    {"BREVALO_GRAPHQL_WS_URL", "graphqlWebSocketUrl"},
    {"BREVALO_UPLOAD_URL", "uploadUrl"},
    {"BREVALO_CLIENT_ID", "clientId"},
    {"BREVALO_CLIENT_SECRET", "clientSecret"},
};

// The program's own run: the stored state, the service's clients and the credential store, built once.
class LocalRun {
public:
    ~LocalRun()
    {
        desk_.reset();
        if (services_)
            services_->reset();
    }

    // Throws ConfigError. `running`: the running instance's service and client (its configuration verb's
    // answer), used instead of this process's own; only the first call's counts.
    CommandDesk& desk(const std::optional<Json>& running = std::nullopt)
    {
        if (!desk_) {
            ProdConfig::EnvironmentLookup lookup;
            if (running) {
                lookup = [values = *running](const char* variable) -> std::optional<QString> {
                    for (const auto& [name, key] : configurationKeys)
                        if (std::strcmp(name, variable) == 0)
                            return text(values, key).isEmpty() ? std::nullopt : std::optional(text(values, key));
                    return std::nullopt;
                };
            }
            services_ = &configureDependencies(lookup);
            CommandDesk::Services services = commandServices(*services_);
            services.displays = displaysInReach;
            desk_ = std::make_unique<CommandDesk>(std::move(services), nullptr);
        }
        return *desk_;
    }

private:
    ServiceLocator* services_ = nullptr;
    std::unique_ptr<CommandDesk> desk_;
};

// Starts the program as its autostart entry does and waits until it answers; a program that cannot start
// (no display, say) is a failure with what it said.
Json startInBackground(SingleInstanceGuard& guard, const QString& runtimeDirectory)
{
    const QString errors = QDir(runtimeDirectory).filePath(QStringLiteral("background-start.log"));
    QFile::remove(errors);
    QProcess program;
    program.setProgram(QCoreApplication::applicationFilePath());
    program.setArguments({QStringLiteral("--background")});
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(errors);
    qint64 processId = 0;
    if (!program.startDetached(&processId))
        return {{"ok", false}, {"error", "the program could not be started"}};
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        if (guard.sendCommand(QByteArrayLiteral(R"({"verb":"status"})"), 2000).outcome ==
            SingleInstanceGuard::Reply::Outcome::Answered) {
            QFile::remove(errors);
            return {{"ok", true}, {"started", true}};
        }
        if (!processIsRunning(processId))
            break;
        QThread::msleep(100);
    }
    // Its first words say why ("could not connect to display"); the rest is the toolkit's advice.
    QFile said(errors);
    QString why =
        said.open(QIODevice::ReadOnly) ? QString::fromUtf8(said.read(4096)).trimmed().section(u'\n', 0, 0) : QString();
    if (why.isEmpty())
        why = deadline.hasExpired() ? QStringLiteral("it did not answer within %1 s").arg(kStartMs / 1000)
                                    : QStringLiteral("it ended at once");
    return {{"ok", false}, {"error", "the program could not start: " + why.toStdString()}};
}

// A verb on the stored state, no instance running.
Json runHere(CommandDesk& desk, SingleInstanceGuard& guard, const QString& runtimeDirectory, const Json& command)
{
    const CommandDesk::Verb* verb = CommandDesk::verb(command["verb"].get<std::string>());
    const Json reply = awaitReply(desk.perform(command));
    // Refused as a running instance would refuse it (not signed in, nothing chosen); otherwise the program
    // starts to carry it out (a capture-now: its schedule begins with a capture).
    if (!verb || !verb->startsProgram || text(reply, "error") != QLatin1String("not running"))
        return reply;
    return startInBackground(guard, runtimeDirectory);
}

// How a verb's refusal ends the process.
int failureCode(const Json& reply)
{
    if (flag(reply, "unreachable"))
        return ExitCode::Unreachable;
    return flag(reply, "local") ? ExitCode::LocalFiles : ExitCode::Refused;
}

} // namespace

bool CommandVerbs::requested(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const CommandDesk::Verb& verb : CommandDesk::verbs())
            if (verb.help && std::strncmp(argv[i], "--", 2) == 0 && verb.name == std::string_view(argv[i] + 2))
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
    // The verbs' options, from the one table of verbs; --background is the command line's own.
    QList<std::pair<const CommandDesk::Verb*, QCommandLineOption>> options;
    for (const CommandDesk::Verb& verb : CommandDesk::verbs()) {
        if (!verb.help)
            continue;
        const QString name = QString::fromLatin1(verb.name.data(), qsizetype(verb.name.size()));
        options.append({&verb, verb.valueName ? QCommandLineOption(name, QString::fromUtf8(verb.help),
                                                                   QString::fromLatin1(verb.valueName))
                                              : QCommandLineOption(name, QString::fromUtf8(verb.help))});
        parser.addOption(options.last().second);
    }
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("Afterwards, start the program in the tray if it is not running."));
    parser.addOption(background);
    parser.process(*QCoreApplication::instance());
    for (const auto& [verb, option] : options) {
        if (verb->argument == CommandDesk::Verb::Argument::OnOff && parser.isSet(option) &&
            parser.value(option) != QLatin1String("on") && parser.value(option) != QLatin1String("off")) {
            fail(QStringLiteral("--%1 takes on or off").arg(option.names().constFirst()));
            return ExitCode::Refused;
        }
    }

    // Standard output carries the verbs' answers alone; the HTTP exchanges and the like go to the log file.
    LogFile log(LogFile::defaultPath());
    log.install();
    setStandardOutputQuiet(true);

    // The commands for the running instance, in the table's order; a password never goes into one.
    std::vector<Json> commands;
    QString password;
    for (const auto& [verb, option] : options) {
        if (!parser.isSet(option))
            continue;
        Json command = {{"verb", std::string(verb->name)}};
        switch (verb->argument) {
        case CommandDesk::Verb::Argument::Text:
            command[verb->key] = parser.value(option).toStdString();
            break;
        case CommandDesk::Verb::Argument::OnOff:
            command[verb->key] = parser.value(option) == QLatin1String("on");
            break;
        case CommandDesk::Verb::Argument::None:
            break;
        }
        if (verb->name == "sign-in")
            password = readSecretLine(QStringLiteral("Password: "));
        commands.push_back(std::move(command));
    }

    SingleInstanceGuard guard(runtimeDirectory, instanceName);
    LocalRun here;
    try {
        for (Json command : commands) {
            const std::string verb = command["verb"].get<std::string>();
            if (verb == "sign-in") {
                // The password grant runs here, whether or not the program runs: the running instance gets
                // the token, never the password. It runs against the running instance's service and as its
                // client, which that instance tells (the other way round, nothing but the token goes).
                std::optional<Json> running;
                const SingleInstanceGuard::Reply told =
                    guard.sendCommand(QByteArrayLiteral(R"({"verb":"configuration"})"), kLocalCommandMs);
                if (told.outcome == SingleInstanceGuard::Reply::Outcome::NoAnswer) {
                    fail(QStringLiteral("sign-in: the running program did not answer (%1); nothing was changed")
                             .arg(told.problem));
                    return ExitCode::NoAnswer;
                }
                if (told.outcome == SingleInstanceGuard::Reply::Outcome::Answered) {
                    const Json configuration = parseJsonText(told.answer);
                    // An instance of an earlier version has no such verb: this process's own then.
                    if (flag(configuration, "ok"))
                        running = configuration;
                }
                const Json token = awaitReply(here.desk(running).requestSignIn(text(command, "user"), password));
                if (!flag(token, "ok")) {
                    fail(QStringLiteral("sign-in: ") + text(token, "error"));
                    return failureCode(token);
                }
                command["token"] = token["token"];
            }
            const CommandDesk::Verb* entry = CommandDesk::verb(verb);
            const SingleInstanceGuard::Reply answer =
                guard.sendCommand(QByteArray::fromStdString(command.dump()),
                                  entry && entry->usesService ? kServiceCommandMs : kLocalCommandMs);
            Json reply;
            switch (answer.outcome) {
            case SingleInstanceGuard::Reply::Outcome::Answered:
                reply = parseJsonText(answer.answer);
                break;
            case SingleInstanceGuard::Reply::Outcome::NoAnswer:
                // Busy is not gone: nothing is written behind the running instance's back.
                if (verb == "status") {
                    reply = awaitReply(here.desk().status());
                    reply["running"] = true;
                    reply["answering"] = false;
                    reply["problem"] = answer.problem.toStdString();
                    writeLine(stdout, QString::fromStdString(reply.dump(2)));
                }
                fail(QStringLiteral("%1: the running program did not answer (%2); nothing was changed")
                         .arg(QString::fromStdString(verb), answer.problem));
                return ExitCode::NoAnswer;
            case SingleInstanceGuard::Reply::Outcome::NotRunning:
                reply = runHere(here.desk(), guard, runtimeDirectory, command);
                break;
            }
            if (!reply.is_object()) {
                fail(QStringLiteral("the running program gave no usable answer"));
                return ExitCode::Refused;
            }
            if (verb != "status" && !flag(reply, "ok")) {
                const QString error = text(reply, "error");
                fail(QString::fromStdString(verb) + QStringLiteral(": ") +
                     (error.isEmpty() ? QStringLiteral("failed") : error));
                return failureCode(reply);
            }
            if (verb == "display" && reply.contains("displays") && reply["displays"].is_array()) {
                for (const Json& entry : reply["displays"])
                    writeLine(stdout, displayLine(entry));
                continue;
            }
            writeLine(stdout, QString::fromStdString(verb == "status" ? reply.dump(2) : reply.dump()));
        }
    } catch (const ConfigError& error) {
        fail(QString::fromUtf8(error.what()));
        return ExitCode::BadConfiguration;
    }
    if (parser.isSet(background) && !guard.isRunning()) {
        const Json started = startInBackground(guard, runtimeDirectory);
        if (!flag(started, "ok")) {
            fail(text(started, "error"));
            return ExitCode::Refused;
        }
    }
    return ExitCode::Done;
}

bool CommandVerbs::printDisplaysRequested(int argc, char* argv[])
{
    return argc == 2 && std::strcmp(argv[1], printDisplaysOption) == 0;
}

int CommandVerbs::printDisplays(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const auto service = createScreenCaptureService(std::make_shared<NoGrants>());
    Json list = Json::array();
    for (const DisplayInfo& display : service->displays())
        list.push_back(DisplayChoiceJson::fromDisplay(display));
    std::printf("%s\n", list.dump().c_str());
    return ExitCode::Done;
}

} // namespace brevalo
