#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/asset.h"
#include "data/models/select_asset_next_page.h"

#include <QList>

#include <optional>

namespace brevalo {

// What the picker's list is given after each request: every asset of the search loaded so far, the
// failure of the last request and the key of the next page (absent once the listing is complete).
struct SelectAssetListingState {
    QList<Asset> items;
    ErrorValue error;
    std::optional<SelectAssetNextPage> nextPageKey;

    bool operator==(const SelectAssetListingState&) const = default;
    QString toText() const
    {
        return QStringLiteral("nextPageKey: ") + (nextPageKey ? nextPageKey->toText() : QStringLiteral("null")) +
               QStringLiteral(", error: ") + error.toText() + QStringLiteral(", items: ") +
               QString::number(items.size()) + QStringLiteral(", ");
    }
};

} // namespace brevalo
