#include "app/command_desk.h"

#include "build_settings.h"
#include "data/models/record/json_text.h"
#include "domain/get_team_use_case.h"
#include "domain/logout_use_case.h"
#include "utils/log_categories.h"

#include <QDateTime>

namespace brevalo {
namespace {

using Json = CommandDesk::Json;

Json text(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

std::string isoTime(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

const char* statusName(CaptureReport::Status status)
{
    switch (status) {
    case CaptureReport::Status::Uploading:
        return "uploading";
    case CaptureReport::Status::Uploaded:
        return "uploaded";
    case CaptureReport::Status::UploadFailed:
        return "uploadFailed";
    case CaptureReport::Status::CaptureFailed:
        return "captureFailed";
    }
    return "unknown";
}

Json answer(bool ok, const std::string& error = {})
{
    Json reply = {{"ok", ok}};
    if (!ok)
        reply["error"] = error;
    return reply;
}

} // namespace

CommandDesk::CommandDesk(std::shared_ptr<CaptureSession> session, std::shared_ptr<GetTeamUseCase> getTeam,
                         std::shared_ptr<LogoutUseCase> logout)
    : session_(std::move(session)), getTeam_(std::move(getTeam)), logout_(std::move(logout))
{}

Json CommandDesk::status(bool running, const CaptureSessionState& state, const std::optional<Team>& team)
{
    Json status = Json::object();
    status["running"] = running;
    status["signedIn"] = state.signedIn;
    if (const auto* loaded = std::get_if<UserLoaded>(&state.user))
        status["user"] = {{"name", text(loaded->userInfo.profile().name())},
                          {"email", text(loaded->userInfo.profile().email())}};
    else
        status["user"] = nullptr;
    status["team"] = team ? Json{{"id", text(team->id())}, {"name", text(team->name())}} : Json(nullptr);
    const std::optional<Asset> asset = state.selection ? state.selection->asset() : std::nullopt;
    if (asset) {
        status["asset"] = {{"id", text(asset->id())},
                           {"name", text(asset->name())},
                           {"period", asset->snapshotDuration() ? Json(*asset->snapshotDuration()) : Json(nullptr)},
                           {"resolution", text(asset->snapshotResolution())}};
    } else {
        status["asset"] = nullptr;
    }
    status["paused"] = state.selection && state.selection->pause();
    if (state.lastCycle) {
        status["lastCapture"] = {{"time", isoTime(state.lastCycle->at)},
                                 {"status", statusName(state.lastCycle->status)},
                                 {"failure", state.lastCycle->failure.isEmpty()
                                                 ? Json(nullptr)
                                                 : Json(state.lastCycle->failure.toStdString())}};
    } else {
        status["lastCapture"] = nullptr;
    }
    status["nextCaptureDue"] = state.nextCaptureAt ? Json(isoTime(*state.nextCaptureAt)) : Json(nullptr);
    status["version"] = build::version;
    return status;
}

QCoro::Task<QByteArray> CommandDesk::handle(QByteArray command)
{
    const Json parsed = parseJsonText(command);
    const std::string verb = parsed.is_object() && parsed.contains("verb") && parsed["verb"].is_string()
                                 ? parsed["verb"].get<std::string>()
                                 : std::string();
    qCDebug(lcApp) << "command:" << verb.c_str();
    Json reply;
    if (verb == "status") {
        const auto getTeam = getTeam_;
        auto reading = getTeam->call();
        const std::optional<Team> team = co_await reading;
        reply = status(true, session_->state(), team);
    } else if (verb == "pause" || verb == "resume" || verb == "capture-now") {
        if (!session_->state().selection || !session_->state().selection->asset()) {
            reply = answer(false, session_->state().signedIn ? "no asset is chosen" : "not signed in");
        } else {
            if (verb == "capture-now")
                session_->captureNow();
            else
                session_->pause(verb == "pause");
            reply = answer(true);
        }
    } else if (verb == "sign-out") {
        try {
            const auto logout = logout_;
            auto signingOut = logout->execute(voidParams);
            co_await signingOut;
            reply = answer(true);
        } catch (const std::exception& error) {
            reply = answer(false, error.what());
        }
    } else {
        reply = answer(false, "unknown command");
    }
    co_return QByteArray::fromStdString(reply.dump());
}

} // namespace brevalo
