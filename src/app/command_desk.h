#pragma once

#include "data/models/team.h"
#include "data/models/token.h"
#include "domain/capture_session.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace brevalo {

class AssetRepository;
class LaunchAtStartupUtil;
class LocalDataSource;
class LogoutUseCase;
class RemoteDataSource;
class SaveAssetCaptureUseCase;
class SaveTeamUseCase;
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
        std::shared_ptr<LogoutUseCase> logout;
        std::shared_ptr<SaveTeamUseCase> saveTeam;
        std::shared_ptr<SaveAssetCaptureUseCase> saveAssetCapture;
        std::shared_ptr<LaunchAtStartupUtil> launchAtStartup;
        // The displays that can be chosen, in their native pixels; an empty list where the desktop asks the
        // user instead (a portal), absent where nothing can tell (no display in reach of this process).
        std::function<std::optional<QList<DisplayInfo>>()> displays;
        // Set by the administrator's file, which the verbs do not overrule: the file, for the message.
        std::optional<QString> displayManagedBy;
        std::optional<QString> regionManagedBy;
    };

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
    QCoro::Task<Json> chooseTeam(QString wanted);
    QCoro::Task<Json> chooseAsset(QString wanted);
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

    // What --status prints: whether the program runs, who is signed in, the team, the asset (id, name,
    // period in minutes, resolution), whether paused, the last capture (time, status, failure), the display
    // (chosen, used, whether the chosen one is missing, the region), when the next capture is due and the
    // program's version. Times are ISO 8601 in UTC.
    static Json status(bool running, const CaptureSessionState& state, const std::optional<Team>& team,
                       const DisplayChoice& displayChoice);
    // The answer for a verb that failed: refused credentials are the user's to fix, anything else (no
    // network, a server error) is the service's.
    static Json failure(const std::exception& error);
    // How --team and --asset name what they mean: its id, or its name in any case.
    static bool designates(const std::optional<QString>& id, const std::optional<QString>& name, const QString& wanted);

private:
    QCoro::Task<Json> run(Json command);
    QCoro::Task<CaptureSessionState> currentState();
    // The answer for a verb that needs a signed-in user, when there is none.
    QCoro::Task<std::optional<Json>> refusedWhenSignedOut();
    QCoro::Task<std::optional<Json>> refusedWithoutAsset();

    Services services_;
    std::shared_ptr<CaptureSession> session_;
};

} // namespace brevalo
