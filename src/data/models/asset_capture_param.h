#pragma once

#include "data/models/asset_capture.h"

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

    // The selection after this change of `stored`.
    std::optional<AssetCapture> applyTo(const std::optional<AssetCapture>& stored) const
    {
        const auto update = [&stored](std::optional<Asset> asset, std::optional<bool> pause) {
            return stored ? stored->copyWith(std::move(asset), pause)
                          : AssetCapture::fromProperties(std::move(asset), pause);
        };
        if (const auto* changed = std::get_if<AssetChanged>(&change))
            return update(changed->asset, std::nullopt);
        if (const auto* chosen = std::get_if<AssetChosen>(&change))
            return update(chosen->asset, false);
        if (const auto* paused = std::get_if<PauseChanged>(&change))
            return update(std::nullopt, paused->pause);
        return std::nullopt;
    }
};

} // namespace brevalo
