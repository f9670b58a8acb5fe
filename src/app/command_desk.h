#pragma once

#include "data/models/team.h"
#include "domain/capture_session.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace brevalo {

class GetTeamUseCase;
class LogoutUseCase;

// The running instance's side of the command line's verbs: each command is one JSON object
// ({"verb": "status"}, "pause", "resume", "capture-now", "sign-out") and gets one JSON object back, the
// status for "status" and {"ok": true} or {"ok": false, "error": ...} for the others.
class CommandDesk {
public:
    using Json = nlohmann::ordered_json;

    CommandDesk(std::shared_ptr<CaptureSession> session, std::shared_ptr<GetTeamUseCase> getTeam,
                std::shared_ptr<LogoutUseCase> logout);

    QCoro::Task<QByteArray> handle(QByteArray command);

    // What --status prints: whether the program runs, who is signed in, the team, the asset (id, name,
    // period in minutes, resolution), whether paused, the last capture (time, status, failure), when the
    // next capture is due and the program's version. Times are ISO 8601 in UTC.
    static Json status(bool running, const CaptureSessionState& state, const std::optional<Team>& team);

private:
    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<GetTeamUseCase> getTeam_;
    std::shared_ptr<LogoutUseCase> logout_;
};

} // namespace brevalo
