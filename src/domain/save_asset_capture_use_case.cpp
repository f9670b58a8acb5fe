#include "domain/save_asset_capture_use_case.h"

namespace brevalo {

QCoro::Task<> SaveAssetCaptureUseCase::execute(AssetCaptureParam param)
{
    using Param = AssetCaptureParam;
    if (const auto* changed = std::get_if<Param::AssetChanged>(&param.change)) {
        auto updating = updateAssetCapture(changed->asset, std::nullopt);
        co_await updating;
    } else if (const auto* chosen = std::get_if<Param::AssetChosen>(&param.change)) {
        auto updating = updateAssetCapture(chosen->asset, false);
        co_await updating;
    } else if (const auto* paused = std::get_if<Param::PauseChanged>(&param.change)) {
        auto updating = updateAssetCapture(std::nullopt, paused->pause);
        co_await updating;
    } else {
        auto removing = repository_->saveAssetCapture(std::nullopt);
        co_await removing;
    }
}

QCoro::Task<> SaveAssetCaptureUseCase::updateAssetCapture(std::optional<Asset> asset, std::optional<bool> pause)
{
    auto reading = repository_->assetCapture();
    const std::optional<AssetCapture> stored = co_await reading;
    const AssetCapture changed = stored ? stored->copyWith(asset, pause) : AssetCapture::fromProperties(asset, pause);
    auto saving = repository_->saveAssetCapture(changed);
    co_await saving;
}

} // namespace brevalo
