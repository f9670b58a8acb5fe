#pragma once

#include "data/repositories/user_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class LogoutUseCase : public UseCaseCallable<VoidParams, void> {
public:
    explicit LogoutUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<> execute(VoidParams) override { co_await repository_->logout(); }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
