#include "app/managed_choice.h"

#include "app/command_desk.h"
#include "data/local/local_data_source.h"
#include "domain/capture_session.h"
#include "utils/log_categories.h"

namespace brevalo {
namespace {

QCoro::Task<> applyManaged(std::shared_ptr<CommandDesk> desk, std::shared_ptr<LocalDataSource> local,
                           std::optional<QString> team, std::optional<QString> asset, std::optional<Asset> selected)
{
    if (team) {
        auto reading = local->team();
        const std::optional<Team> stored = co_await reading;
        if (!stored || !CommandDesk::designates(stored->id(), stored->name(), *team)) {
            auto choosing = desk->chooseTeam(*team);
            const CommandDesk::Json reply = co_await choosing;
            qCInfo(lcApp).noquote() << "the managed team:" << QString::fromStdString(reply.dump());
        }
    }
    if (asset && !(selected && CommandDesk::designates(selected->id(), selected->name(), *asset))) {
        auto choosing = desk->chooseAsset(*asset);
        const CommandDesk::Json reply = co_await choosing;
        qCInfo(lcApp).noquote() << "the managed asset:" << QString::fromStdString(reply.dump());
    }
}

} // namespace

ManagedChoice::ManagedChoice(std::shared_ptr<CaptureSession> session, std::shared_ptr<CommandDesk> desk,
                             std::shared_ptr<LocalDataSource> local, std::optional<QString> team,
                             std::optional<QString> asset)
    : session_(std::move(session)), desk_(std::move(desk)), local_(std::move(local)), team_(std::move(team)),
      asset_(std::move(asset))
{}

ManagedChoice::~ManagedChoice()
{
    following_.cancel();
}

void ManagedChoice::start()
{
    if (!team_ && !asset_)
        return;
    following_ = session_->stateStream().listen([this](const CaptureSessionState& state) { onState(state); });
}

void ManagedChoice::onState(const CaptureSessionState& state)
{
    if (!state.signedIn) {
        applied_ = false;
        return;
    }
    if (applied_ || !std::holds_alternative<UserLoaded>(state.user) || !state.selectionKnown)
        return;
    applied_ = true;
    const std::optional<Asset> selected = state.selection ? state.selection->asset() : std::nullopt;
    applyManaged(desk_, local_, team_, asset_, selected)
        .then([] {},
              [](const std::exception& error) {
                  qCWarning(lcApp) << "the managed team or asset could not be applied:" << error.what();
              });
}

} // namespace brevalo
