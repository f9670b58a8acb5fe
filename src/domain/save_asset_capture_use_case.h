#pragma once

#include "data/repositories/asset_repository.h"
#include "domain/use_case_callable.h"

#include <any>
#include <memory>

namespace brevalo {

// A change of the selection: `type` says which, `data` carries its argument (empty for none).
struct AssetCaptureParam {
    static constexpr int assetChanged = 0; // data: Asset; the service changed the selected asset
    static constexpr int assetChosen = 1;  // data: Asset; the user chose it, capturing runs
    static constexpr int pauseChanged = 2; // data: bool
    static constexpr int stopped = 3;      // no data; the selection goes

    int type = 0;
    std::any data;
};

class SaveAssetCaptureUseCase : public UseCaseCallable<AssetCaptureParam, void> {
public:
    explicit SaveAssetCaptureUseCase(std::shared_ptr<AssetRepository> repository) : repository_(std::move(repository))
    {}

    QCoro::Task<> execute(AssetCaptureParam param) override;

private:
    QCoro::Task<> updateAssetCapture(std::optional<Asset> asset, std::optional<bool> pause);

    std::shared_ptr<AssetRepository> repository_;
};

} // namespace brevalo
