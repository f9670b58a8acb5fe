#pragma once

#include "data/repositories/asset_repository.h"

#include <memory>

namespace brevalo {

// The selection, refreshed from the service first, then every change.
class GetAssetCaptureStreamUseCase {
public:
    explicit GetAssetCaptureStreamUseCase(std::shared_ptr<AssetRepository> repository)
        : repository_(std::move(repository))
    {}

    rx::Stream<std::optional<AssetCapture>> call() const { return repository_->assetCaptureStream(); }

private:
    std::shared_ptr<AssetRepository> repository_;
};

} // namespace brevalo
