#pragma once

#include "data/models/asset.h"
#include "data/models/page_info.h"
#include "data/models/record/record.h"

namespace brevalo {

// One page, or several merged pages, of assets. Built from a connection's page object, not through the
// registry.
#define BREVALO_ASSETS_RESULT_FIELDS(F)                                                                                \
    F(QList<Asset>, items, "items", Optional)                                                                          \
    F(PageInfo, pageInfo, "pageInfo", Optional)

class AssetsResult {
    BREVALO_RECORD(AssetsResult, BREVALO_ASSETS_RESULT_FIELDS)

    // page: {"edges": [{"node": {...}, "cursor": ...}, ...], "pageInfo": {...}}.
    static AssetsResult fromJson(const Json& page);

    qsizetype length() const { return items() ? items()->size() : 0; }

    // This result's items followed by next's, with next's paging state.
    AssetsResult copyWith(const AssetsResult& next) const;
};

} // namespace brevalo
