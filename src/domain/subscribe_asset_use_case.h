#pragma once

#include "data/repositories/asset_repository.h"

#include <memory>

namespace brevalo {

class SubscribeAssetUseCase {
public:
    explicit SubscribeAssetUseCase(std::shared_ptr<AssetRepository> repository) : repository_(std::move(repository)) {}

    rx::Stream<std::optional<AssetSubscription>> call(const QString& assetId) const
    {
        return repository_->subscribeAsset(assetId);
    }

private:
    std::shared_ptr<AssetRepository> repository_;
};

} // namespace brevalo
