#pragma once

#include "data/models/select_asset_listing_result.h"
#include "data/repositories/asset_repository.h"
#include "utils/streams/stream.h"

#include <memory>
#include <optional>

namespace brevalo {

// Loads the asset picker's pages: the screen-capture apps of the chosen team whose name contains the
// search text, 20 at a time. A key without a cursor starts a new listing; a key with one continues the
// last listing, so the result always holds every asset of the search loaded so far. One instance per
// picker: it remembers its last result.
class LoadSelectAssetListUseCase {
public:
    static constexpr int pageSize = 20;
    static constexpr char screenCaptureAppType[] = "screenCaptureApp";

    explicit LoadSelectAssetListUseCase(std::shared_ptr<AssetRepository> repository);

    // One result per key: the listing with the page appended, or with the page's failure. Never fails
    // itself. Without a key, the last result (absent before the first).
    rx::Stream<SelectAssetListingResult> call(const std::optional<SelectAssetNextPage>& key) const;

    const std::optional<SelectAssetListingResult>& lastResult() const { return state_->last; }

    // The filter of a page: the name contains the search (an empty text is sent too), screen-capture
    // apps only.
    static QueryAsset queryFor(const SelectAssetNextPage& key);

private:
    struct State {
        std::optional<SelectAssetListingResult> last;
    };

    std::shared_ptr<AssetRepository> repository_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace brevalo
