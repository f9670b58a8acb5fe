#pragma once

#include "data/models/asset.h"
#include "data/models/record/record.h"

namespace brevalo {

// The user's selection: the asset that receives the captures, and whether capturing is paused.
#define BREVALO_ASSET_CAPTURE_FIELDS(F)                                                                                \
    F(bool, pause, "pause", Required)                                                                                  \
    F(Asset, asset, "asset", Optional)

class AssetCapture {
    BREVALO_RECORD(AssetCapture, BREVALO_ASSET_CAPTURE_FIELDS)
    BREVALO_RECORD_JSON(AssetCapture)

    // pause defaults to false.
    static AssetCapture fromProperties(std::optional<Asset> asset, std::optional<bool> pause = std::nullopt)
    {
        return create([&](Builder& b) {
            b.asset = asset;
            b.pause = pause.value_or(false);
        });
    }

    // Each given value replaces its field; the asset cannot be cleared this way.
    AssetCapture copyWith(std::optional<Asset> asset = std::nullopt, std::optional<bool> pause = std::nullopt) const
    {
        return rebuild([&](Builder& b) {
            if (asset)
                b.asset = *asset;
            if (pause)
                b.pause = *pause;
        });
    }
};

} // namespace brevalo
