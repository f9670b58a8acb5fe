#pragma once

#include "data/repositories/setting_repository.h"

#include <memory>

namespace brevalo {

// The chosen team, once.
class GetTeamUseCase {
public:
    explicit GetTeamUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<std::optional<Team>> call() const { return repository_->team(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
