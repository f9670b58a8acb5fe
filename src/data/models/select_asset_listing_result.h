#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/assets_result.h"
#include "data/models/select_asset_next_page.h"

#include <optional>

namespace brevalo {

// What the requests of one search have given so far: every asset loaded, the key of the next page (absent
// once the listing is complete) and the error of the last request, if it failed. A value: the copy
// operations give new results.
class SelectAssetListingResult {
public:
    static SelectAssetListingResult defaultCreate(std::optional<SelectAssetNextPage> nextPage)
    {
        return SelectAssetListingResult(std::nullopt, std::move(nextPage), {});
    }
    static SelectAssetListingResult fromParams(std::optional<AssetsResult> assetsResult,
                                               std::optional<SelectAssetNextPage> nextPage, ErrorValue error = {})
    {
        return SelectAssetListingResult(std::move(assetsResult), std::move(nextPage), std::move(error));
    }

    const std::optional<AssetsResult>& assetsResult() const { return assetsResult_; }
    const std::optional<SelectAssetNextPage>& nextPage() const { return nextPage_; }
    // Null when the last request succeeded.
    const ErrorValue& error() const { return error_; }

    // The same items and key, with the failure of the request of that key.
    SelectAssetListingResult copyWithError(ErrorValue error) const
    {
        return SelectAssetListingResult(assetsResult_, nextPage_, std::move(error));
    }
    // The page appended to the items held, with the key of the page after it.
    SelectAssetListingResult copyWithAssetsResult(const std::optional<AssetsResult>& page,
                                                  std::optional<SelectAssetNextPage> nextPage) const
    {
        return SelectAssetListingResult(merge(assetsResult_, page), std::move(nextPage), {});
    }

    bool operator==(const SelectAssetListingResult&) const = default;
    QString toText() const
    {
        return QStringLiteral("SelectAssetListingResult{assetsResult: ") +
               (assetsResult_ ? assetsResult_->toText() : QStringLiteral("null")) + QStringLiteral(", nextPage: ") +
               (nextPage_ ? nextPage_->toText() : QStringLiteral("null")) + QStringLiteral(", error: ") +
               error_.toText() + u'}';
    }

private:
    SelectAssetListingResult(std::optional<AssetsResult> assetsResult, std::optional<SelectAssetNextPage> nextPage,
                             ErrorValue error)
        : assetsResult_(std::move(assetsResult)), nextPage_(std::move(nextPage)), error_(std::move(error))
    {}

    static std::optional<AssetsResult> merge(const std::optional<AssetsResult>& held,
                                             const std::optional<AssetsResult>& page)
    {
        if (!page)
            return held;
        if (!held)
            return page;
        return held->copyWith(*page);
    }

    std::optional<AssetsResult> assetsResult_;
    std::optional<SelectAssetNextPage> nextPage_;
    ErrorValue error_;
};

} // namespace brevalo
