#pragma once

#include "data/models/assets_result.h"
#include "data/models/record/record.h"

#include <optional>

namespace brevalo {

// The key of one page request of the asset picker: the cursor the page starts after ("" or absent for the
// first page) and the search text it is filtered by.
#define BREVALO_SELECT_ASSET_NEXT_PAGE_FIELDS(F)                                                                       \
    F(QString, startCursor, "startCursor", Optional)                                                                   \
    F(QString, search, "search", Optional)

class SelectAssetNextPage {
    BREVALO_RECORD(SelectAssetNextPage, BREVALO_SELECT_ASSET_NEXT_PAGE_FIELDS)

    static SelectAssetNextPage firstPage(std::optional<QString> search = std::nullopt)
    {
        return create([&](Builder& b) {
            b.startCursor = QString();
            b.search = search.value_or(QString());
        });
    }

    // The key of the page after result, or absent when result says that no page follows.
    static std::optional<SelectAssetNextPage> fromAssetsResult(const AssetsResult& result,
                                                               std::optional<QString> search)
    {
        const std::optional<PageInfo>& pageInfo = result.pageInfo();
        if (pageInfo && pageInfo->hasNextPage() == false)
            return std::nullopt;
        return create([&](Builder& b) {
            b.startCursor = pageInfo ? pageInfo->endCursor() : std::nullopt;
            b.search = std::move(search);
        });
    }

    bool isFirstPage() const { return startCursor().value_or(QString()).isEmpty(); }
};

} // namespace brevalo
