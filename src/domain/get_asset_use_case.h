#pragma once

#include "data/repositories/asset_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class GetAssetUseCase : public UseCaseCallable<QString, std::optional<Asset>> {
public:
    explicit GetAssetUseCase(std::shared_ptr<AssetRepository> repository) : repository_(std::move(repository)) {}

    QCoro::Task<std::optional<Asset>> execute(QString assetId) override
    {
        auto reading = repository_->getAsset(assetId);
        co_return co_await reading;
    }

private:
    std::shared_ptr<AssetRepository> repository_;
};

} // namespace brevalo
