#pragma once

#include "data/repositories/setting_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class SaveThemeModeUseCase : public UseCaseCallable<ThemeMode, void> {
public:
    explicit SaveThemeModeUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<> execute(ThemeMode value) override
    {
        auto saving = repository_->saveThemeMode(std::move(value));
        co_await saving;
    }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
