#pragma once

#include "data/models/asset.h"

#include <optional>

namespace brevalo {

// What a live change of the followed asset means: its new state (absent when the service no longer finds
// it), or its deletion.
class AssetSubscription {
public:
    enum class Kind { Updated, Deleted };

    static AssetSubscription updated(std::optional<Asset> asset)
    {
        return AssetSubscription(Kind::Updated, std::move(asset));
    }
    static AssetSubscription deleted() { return AssetSubscription(Kind::Deleted, std::nullopt); }

    Kind kind() const { return kind_; }
    bool isDeleted() const { return kind_ == Kind::Deleted; }
    const std::optional<Asset>& asset() const { return asset_; }

    bool operator==(const AssetSubscription&) const = default;
    QString toText() const
    {
        if (kind_ == Kind::Deleted)
            return QStringLiteral("AssetDeleted()");
        return QStringLiteral("AssetUpdated(asset: ") + (asset_ ? asset_->toText() : QStringLiteral("null")) + u')';
    }

private:
    AssetSubscription(Kind kind, std::optional<Asset> asset) : kind_(kind), asset_(std::move(asset)) {}

    Kind kind_;
    std::optional<Asset> asset_;
};

} // namespace brevalo
