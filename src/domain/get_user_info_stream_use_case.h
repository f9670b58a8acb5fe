#pragma once

#include "data/repositories/user_repository.h"

#include <memory>

namespace brevalo {

// Each call gives a new stream, connected at once, that replays the latest user information.
class GetUserInfoStreamUseCase {
public:
    explicit GetUserInfoStreamUseCase(std::shared_ptr<UserRepository> repository) : repository_(std::move(repository))
    {}

    rx::Stream<std::optional<UserInfo>> call() const { return repository_->userInfoStream().shareReplayLatest(); }

private:
    std::shared_ptr<UserRepository> repository_;
};

} // namespace brevalo
