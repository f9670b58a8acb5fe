#pragma once

#include "data/repositories/user_repository.h"

#include <memory>

namespace brevalo {

// The authentication state as the views follow it: a repeated kind is dropped (a token renewal never
// reaches them), and each call gives a hot stream, connected at once, that replays the latest state.
class GetAuthStateStreamUseCase {
public:
    explicit GetAuthStateStreamUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository))
    {}

    rx::Stream<AuthenticationState> call() const
    {
        return repository_->authenticationStateStream()
            .distinct([](const AuthenticationState& a, const AuthenticationState& b) { return a.sameKind(b); })
            .shareReplayLatest();
    }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
