#pragma once

#include "app/app_config.h"
#include "data/models/team.h"
#include "data/models/token.h"
#include "data/remote/client_credentials.h"
#include "domain/capture_session.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace brevalo {

class AssetRepository;
class LaunchAtStartupUtil;
class LocalDataSource;
class RemoteDataSource;
class Settings;
class UserRepository;

// The command line's verbs, on the running instance (with its capture session) or on the stored state (a
// verb run while none runs). Each verb answers with one JSON object: the status for status(); {"ok": true,
// ...} or {"ok": false, "error": ..., "unreachable": true when the service could not be reached} for the
// others.
//
// A sign-in never hands the password to another process: the verb's own process asks the token endpoint
// (requestSignIn) and gives the running instance the token it got (adoptSignIn); without an instance it
// stores the token itself (signIn). The running instance is the one writer of the preferences while it
// runs, so it stores the token itself.
class CommandDesk {
public:
    using Json = nlohmann::ordered_json;

    struct Services {
        std::shared_ptr<LocalDataSource> local;
        std::shared_ptr<RemoteDataSource> remote;
        std::shared_ptr<UserRepository> users;
        std::shared_ptr<AssetRepository> assets;
        // What the user sets; the rows the administrator's file sets the verbs do not overrule.
        std::shared_ptr<Settings> settings;
        std::shared_ptr<LaunchAtStartupUtil> launchAtStartup;
        // The displays that can be chosen, in their native pixels; an empty list where the desktop asks the
        // user instead (a portal), absent where nothing can tell (no display in reach of this process).
        std::function<std::optional<QList<DisplayInfo>>()> displays;
        // The administrator's file when it sets the region (part of the display's row, whose lock covers
        // the display too): the file, for the message.
        std::optional<QString> regionManagedBy;
        // The service this program talks to, and as whom: what a verb of a later launch uses to sign in, so
        // that the token it hands over is one of this service's.
        std::shared_ptr<AppConfig> config;
        std::optional<ClientCredentials> credentials;
    };

    // One verb of the command line and of the channel between a later launch and the running instance: its
    // name, its argument, whether it may wait for the service, and what it does on the running instance
    // and on the stored state (where none runs). The command line's options, the order in which verbs given
    // together run, and both the instance's dispatch and the command line's come from this one table.
    struct Verb {
        enum class Argument { None, Text, OnOff };
        std::string_view name = {};
        Argument argument = Argument::None;
        // The command's member that carries the argument, and the name --help gives its value.
        const char* key = nullptr;
        const char* valueName = nullptr;
        // What --help says of it; none for a verb that only the program's own processes exchange.
        const char* help = nullptr;
        // It may wait for the service (a profile, pages of assets): the channel waits as long.
        bool usesService = false;
        // Where none runs, it starts the program in the background to carry it out.
        bool startsProgram = false;
        std::function<QCoro::Task<Json>(CommandDesk&, const Json& command)> onInstance = {};
        std::function<QCoro::Task<Json>(CommandDesk&, const Json& command)> onStoredState = {};
    };
    static const std::vector<Verb>& verbs();
    // The verb of that name, or none.
    static const Verb* verb(std::string_view name);
    // What the command does here: on the running instance when this desk has its session, on the stored state
    // otherwise; an unknown verb is refused.
    QCoro::Task<Json> perform(Json command);
    // The text argument of a command, empty where it has none of that key.
    static QString argument(const Json& command, const char* key);

    // The session is the running instance's; without one the verbs act on the stored state.
    CommandDesk(Services services, std::shared_ptr<CaptureSession> session);

    // A command from a later launch, {"verb": ..., and the verb's argument}, as the running instance gets it.
    // A sign-in comes with a token; a password is refused here.
    QCoro::Task<QByteArray> handle(QByteArray command);

    // Asks the token endpoint: {"ok": true, "user": ..., "token": {...}}.
    QCoro::Task<Json> requestSignIn(QString user, QString password);
    // Signs in with that token; a user signed in before is signed out first. The verbs may throw; failure()
    // is the answer for what they threw.
    QCoro::Task<Json> adoptSignIn(QString user, Json token);
    // adoptSignIn on the stored state, with the first start's launch at login: a PC set up from the command
    // line comes back at the next log-in as one set up in the window does.
    QCoro::Task<Json> signIn(QString user, Json token);
    // Refused where the administrator's file sets the team or the asset.
    QCoro::Task<Json> chooseTeam(QString wanted);
    QCoro::Task<Json> chooseAsset(QString wanted);
    // The same for the administrator's own choice, which the file's lock does not stop.
    QCoro::Task<Json> chooseTeamAnyway(QString wanted);
    QCoro::Task<Json> chooseAssetAnyway(QString wanted);
    QCoro::Task<Json> pause(bool paused);
    QCoro::Task<Json> captureNow();
    QCoro::Task<Json> signOut();
    QCoro::Task<Json> status();
    QCoro::Task<Json> launchAtLogin(bool on);
    // "list": the displays, with the one captures take; "primary": the primary one; otherwise the display of
    // that connector name, in any case. A region set for the display before goes with it.
    QCoro::Task<Json> chooseDisplay(QString wanted);
    // "X,Y,WIDTHxHEIGHT" in the display's pixels, refused when it does not fit the display the captures take
    // (where that can be told); "full": the whole display.
    QCoro::Task<Json> chooseRegion(QString wanted);
    // The service's endpoints and the OAuth client of this program: {"ok": true, "serverUrl", "graphqlUrl",
    // "graphqlWebSocketUrl", "uploadUrl", "clientId", "clientSecret"}. Only for the program's own processes
    // (the channel is this user's alone).
    QCoro::Task<Json> configuration();

    // What --status prints: whether the program runs, who is signed in, the team, the asset (id, name,
    // period in minutes, resolution), whether paused, the last capture (time, status, failure), the display
    // (chosen, used, whether the chosen one is missing, the region), when the next capture is due and the
    // program's version. Times are ISO 8601 in UTC.
    static Json status(bool running, const CaptureSessionState& state, const std::optional<Team>& team,
                       const DisplayChoice& displayChoice, const AppConfig* config = nullptr);
    // The answer for a verb that failed: refused credentials are the user's to fix, anything else (no
    // network, a server error) is the service's.
    static Json failure(const std::exception& error);
    // How --team and --asset name what they mean: its id, or its name in any case.
    static bool designates(const std::optional<QString>& id, const std::optional<QString>& name, const QString& wanted);

private:
    QCoro::Task<CaptureSessionState> currentState();
    // The refusal for a choice that the administrator's file makes.
    static std::optional<Json> managedRefusal(const std::optional<QString>& file, const char* what);
    // The answer for a verb that needs a signed-in user, when there is none.
    QCoro::Task<std::optional<Json>> refusedWhenSignedOut();
    QCoro::Task<std::optional<Json>> refusedWithoutAsset();

    Services services_;
    std::shared_ptr<CaptureSession> session_;
};

} // namespace brevalo
