#pragma once

#include "data/repositories/setting_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class SaveLocaleUseCase : public UseCaseCallable<Locale, void> {
public:
    explicit SaveLocaleUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<> execute(Locale value) override
    {
        auto saving = repository_->saveLocale(std::move(value));
        co_await saving;
    }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
