#pragma once

#include "data/repositories/asset_repository.h"
#include "domain/use_case_callable.h"

#include <memory>
#include <optional>
#include <variant>

namespace brevalo {

// A change of the stored selection, one type per kind. An absent value replaces nothing: the stored
// field stays, and the selection is written again all the same.
struct AssetCaptureParam {
    // The selected asset changed on the service; the pause stays.
    struct AssetChanged {
        std::optional<Asset> asset;
    };
    // The user chose an asset: capturing runs.
    struct AssetChosen {
        std::optional<Asset> asset;
    };
    struct PauseChanged {
        std::optional<bool> pause;
    };
    // The selection goes.
    struct Stopped {};
    using Change = std::variant<AssetChanged, AssetChosen, PauseChanged, Stopped>;

    Change change;

    // The kind as the stored form of the change numbers it: 0 changed, 1 chosen, 2 pause, 3 stopped.
    int type() const { return int(change.index()); }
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
