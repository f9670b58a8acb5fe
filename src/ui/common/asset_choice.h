#pragma once

#include "data/models/asset.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace brevalo {

// The asset picker's result as QML passes it from the picker to the page that opened it: an asset, or
// none when the picker was left without a choice.
class AssetChoice {
    Q_GADGET
    QML_VALUE_TYPE(assetChoice)
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(bool empty READ empty CONSTANT FINAL)

public:
    AssetChoice() = default;
    explicit AssetChoice(Asset asset) : asset_(std::move(asset)) {}

    const std::optional<Asset>& asset() const { return asset_; }
    QString name() const { return asset_ ? asset_->name().value_or(QString()) : QString(); }
    bool empty() const { return !asset_.has_value(); }

    bool operator==(const AssetChoice&) const = default;

private:
    std::optional<Asset> asset_;
};

} // namespace brevalo
