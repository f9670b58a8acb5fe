#pragma once

#include "data/repositories/user_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

// The sign-in form's two texts: the user name or e-mail (trimmed by the form) and the password.
struct LoginParams {
    QString username;
    QString password;
};

class LoginUseCase : public UseCaseCallable<LoginParams, void> {
public:
    explicit LoginUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<> execute(LoginParams params) override
    {
        auto signingIn = repository_->login(params.username, params.password);
        co_await signingIn;
    }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
