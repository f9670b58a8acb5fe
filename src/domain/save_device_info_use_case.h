#pragma once

#include "data/repositories/user_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class SaveDeviceInfoUseCase : public UseCaseCallable<VoidParams, bool> {
public:
    explicit SaveDeviceInfoUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<bool> execute(VoidParams) override { co_return co_await repository_->saveDeviceInfo(); }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
