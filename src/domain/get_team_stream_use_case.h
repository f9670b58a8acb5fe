#pragma once

#include "data/repositories/setting_repository.h"

#include <memory>

namespace brevalo {

// Each call gives a new stream, connected at once, that replays the chosen team.
class GetTeamStreamUseCase {
public:
    explicit GetTeamStreamUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository)) {}

    rx::Stream<std::optional<Team>> call() const { return repository_->teamStream().shareReplayLatest(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
