#pragma once

#include "data/repositories/user_repository.h"

#include <memory>

namespace brevalo {

// The current authentication state, once.
class GetAuthStateUseCase {
public:
    explicit GetAuthStateUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<AuthenticationState> call() const { return repository_->authenticationState(); }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
