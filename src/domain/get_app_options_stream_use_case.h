#pragma once

#include "data/repositories/setting_repository.h"

#include <memory>

namespace brevalo {

// The options as the views follow them: a value equal to the previous one is dropped, and each call
// gives a hot stream, connected at once, that replays the latest options.
class GetAppOptionsStreamUseCase {
public:
    explicit GetAppOptionsStreamUseCase(std::shared_ptr<SettingRepository> repository)
        : repository_(std::move(repository))
    {}

    rx::Stream<AppOptions> call() const { return repository_->appOptionsStream().distinct().shareReplayLatest(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
