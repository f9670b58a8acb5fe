#pragma once

#include "data/models/team.h"
#include "domain/capture_session.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace brevalo {

class AssetRepository;
class LocalDataSource;
class LoginUseCase;
class LogoutUseCase;
class SaveAssetCaptureUseCase;
class SaveTeamUseCase;
class UserRepository;

// The command line's verbs, on the running instance (with its capture session) or on the stored state (a
// command run while none runs). Each command is one JSON object, {"verb": ...} with the verb's argument,
// and gets one JSON object back: the status for "status"; {"ok": true, ...} or {"ok": false, "error": ...,
// "unreachable": true when the service could not be reached} for the others.
class CommandDesk {
public:
    using Json = nlohmann::ordered_json;

    struct Services {
        std::shared_ptr<LocalDataSource> local;
        std::shared_ptr<UserRepository> users;
        std::shared_ptr<AssetRepository> assets;
        std::shared_ptr<LoginUseCase> login;
        std::shared_ptr<LogoutUseCase> logout;
        std::shared_ptr<SaveTeamUseCase> saveTeam;
        std::shared_ptr<SaveAssetCaptureUseCase> saveAssetCapture;
    };

    // The session is the running instance's; without one the commands act on the stored state.
    CommandDesk(Services services, std::shared_ptr<CaptureSession> session);

    QCoro::Task<QByteArray> handle(QByteArray command);

    // What --status prints: whether the program runs, who is signed in, the team, the asset (id, name,
    // period in minutes, resolution), whether paused, the last capture (time, status, failure), when the
    // next capture is due and the program's version. Times are ISO 8601 in UTC.
    static Json status(bool running, const CaptureSessionState& state, const std::optional<Team>& team);
    // How --team and --asset name what they mean: its id, or its name in any case.
    static bool designates(const std::optional<QString>& id, const std::optional<QString>& name, const QString& wanted);

private:
    QCoro::Task<Json> run(Json command);
    QCoro::Task<Json> signIn(QString user, QString password);
    QCoro::Task<Json> chooseTeam(QString wanted);
    QCoro::Task<Json> chooseAsset(QString wanted);
    QCoro::Task<CaptureSessionState> currentState();

    Services services_;
    std::shared_ptr<CaptureSession> session_;
};

} // namespace brevalo
