#pragma once

#include "data/repositories/setting_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class SaveTeamUseCase : public UseCaseCallable<Team, void> {
public:
    explicit SaveTeamUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<> execute(Team value) override
    {
        auto saving = repository_->saveTeam(std::move(value));
        co_await saving;
    }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
