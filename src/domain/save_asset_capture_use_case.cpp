#include "domain/save_asset_capture_use_case.h"

#include <stdexcept>

namespace brevalo {
namespace {

// The argument of the change, checked before anything is read or written; an argument of another kind
// raises std::bad_any_cast.
template <class T> std::optional<T> argument(const std::any& data)
{
    if (!data.has_value())
        return std::nullopt;
    return std::any_cast<T>(data);
}

} // namespace

QCoro::Task<> SaveAssetCaptureUseCase::execute(AssetCaptureParam param)
{
    switch (param.type) {
    case AssetCaptureParam::assetChanged: {
        auto updating = updateAssetCapture(argument<Asset>(param.data), std::nullopt);
        co_await updating;
        break;
    }
    case AssetCaptureParam::assetChosen: {
        auto updating = updateAssetCapture(argument<Asset>(param.data), false);
        co_await updating;
        break;
    }
    case AssetCaptureParam::pauseChanged: {
        auto updating = updateAssetCapture(std::nullopt, argument<bool>(param.data));
        co_await updating;
        break;
    }
    case AssetCaptureParam::stopped: {
        auto removing = repository_->saveAssetCapture(std::nullopt);
        co_await removing;
        break;
    }
    default:
        throw std::runtime_error("not support type " + std::to_string(param.type));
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
