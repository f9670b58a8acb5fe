#pragma once

#include "data/repositories/user_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class LoadUserInfoUseCase : public UseCaseCallable<VoidParams, UserInfo> {
public:
    explicit LoadUserInfoUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<UserInfo> execute(VoidParams) override { co_return co_await repository_->loadUserInfo(); }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
