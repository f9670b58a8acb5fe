#include "di/command_verbs.h"

#include "app/app_config.h"
#include "app/command_desk.h"
#include "app/prod_config.h"
#include "data/local/local_data_source.h"
#include "data/models/record/json_text.h"
#include "di/di.h"
#include "domain/get_team_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/save_asset_capture_use_case.h"
#include "platform/common/single_instance_guard.h"
#include "utils/secret_masker.h"
#include "utils/texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace brevalo {
namespace {

using Json = CommandDesk::Json;

const char* const verbs[] = {"status", "pause", "resume", "capture-now", "sign-out"};

struct Outcome {
    Json reply;
    bool ok = true;
};

void fail(const QString& message)
{
    writeMaskedLine(stderr, Texts::windowTitle() + QStringLiteral(": ") + message);
}

// Without a running instance: the same verbs on what is stored.
QCoro::Task<Outcome> onStoredState(ServiceLocator& services, std::string verb)
{
    const auto local = services.get<LocalDataSource>();
    if (verb == "status") {
        CaptureSessionState state;
        auto readingToken = local->token();
        state.signedIn = (co_await readingToken).has_value();
        auto readingSelection = local->assetCapture();
        state.selection = co_await readingSelection;
        state.selectionKnown = true;
        auto readingTeam = local->team();
        const std::optional<Team> team = co_await readingTeam;
        co_return Outcome{CommandDesk::status(false, state, team), true};
    }
    if (verb == "sign-out") {
        const auto logout = services.get<LogoutUseCase>();
        auto signingOut = logout->execute(voidParams);
        co_await signingOut;
        co_return Outcome{{{"ok", true}}, true};
    }
    auto readingSelection = local->assetCapture();
    const std::optional<AssetCapture> selection = co_await readingSelection;
    if (!selection || !selection->asset())
        co_return Outcome{{{"ok", false}, {"error", "no asset is chosen"}}, false};
    if (verb == "capture-now") {
        // Captures at once when it starts: the schedule begins with a capture.
        const bool started =
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--background")});
        co_return Outcome{started ? Json{{"ok", true}, {"started", true}}
                                  : Json{{"ok", false}, {"error", "the program could not be started"}},
                          started};
    }
    const auto save = services.get<SaveAssetCaptureUseCase>();
    auto saving = save->execute(AssetCaptureParam{AssetCaptureParam::pauseChanged, verb == "pause"});
    co_await saving;
    co_return Outcome{{{"ok", true}}, true};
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
    parser.setApplicationDescription(Texts::windowTitle() +
                                     QStringLiteral(": one verb acts on the running instance, or on the stored "
                                                    "state when none runs."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QList<QCommandLineOption> options = {
        {QStringLiteral("status"), QStringLiteral("Print the state as one JSON object.")},
        {QStringLiteral("pause"), QStringLiteral("Pause the captures.")},
        {QStringLiteral("resume"), QStringLiteral("Resume the captures.")},
        {QStringLiteral("capture-now"),
         QStringLiteral("Capture and upload now (starts the program in the background when it is not running).")},
        {QStringLiteral("sign-out"), QStringLiteral("Sign out.")},
    };
    parser.addOptions(options);
    parser.process(*QCoreApplication::instance());
    QStringList chosen;
    for (const QCommandLineOption& option : options)
        if (parser.isSet(option))
            chosen << option.names().constFirst();
    if (chosen.size() != 1) {
        fail(QStringLiteral("give one of --status, --pause, --resume, --capture-now, --sign-out"));
        return 1;
    }
    const std::string verb = chosen.constFirst().toStdString();

    Outcome outcome;
    SingleInstanceGuard guard(runtimeDirectory, instanceName);
    if (const std::optional<QByteArray> reply =
            guard.sendCommand(QByteArray::fromStdString(Json{{"verb", verb}}.dump()))) {
        outcome.reply = parseJsonText(*reply);
        outcome.ok = outcome.reply.is_object() && (verb == "status" || outcome.reply.value("ok", false));
    } else {
        ServiceLocator* services = nullptr;
        try {
            services = &configureDependencies();
        } catch (const ConfigError& error) {
            fail(QString::fromUtf8(error.what()));
            locator().reset();
            return 2;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), [services, verb, &outcome] {
            onStoredState(*services, verb)
                .then(
                    [&outcome](const Outcome& done) {
                        outcome = done;
                        QCoreApplication::exit(0);
                    },
                    [&outcome](const std::exception& error) {
                        outcome = Outcome{{{"ok", false}, {"error", error.what()}}, false};
                        QCoreApplication::exit(0);
                    });
        });
        QCoreApplication::exec();
        services->reset();
    }

    if (!outcome.ok) {
        const std::string error =
            outcome.reply.is_object() && outcome.reply.contains("error") && outcome.reply["error"].is_string()
                ? outcome.reply["error"].get<std::string>()
                : std::string("the running instance gave no usable answer");
        fail(QString::fromStdString(error));
        return 1;
    }
    writeMaskedLine(stdout, QString::fromStdString(outcome.reply.dump(2)));
    return 0;
}

} // namespace brevalo
