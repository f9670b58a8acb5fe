#pragma once

#include "data/repositories/setting_repository.h"

#include <memory>

namespace brevalo {

// The stored options, once.
class GetAppOptionsUseCase {
public:
    explicit GetAppOptionsUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<AppOptions> call() const { return repository_->appOptions(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
