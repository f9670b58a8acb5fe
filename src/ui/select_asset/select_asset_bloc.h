#pragma once

#include "domain/load_select_asset_list_use_case.h"
#include "ui/select_asset/select_asset_listing_state.h"
#include "utils/streams/subject.h"

#include <memory>

namespace brevalo {

namespace rx {
class Scheduler;
}

// The asset picker's state: the search text settles into first-page keys, and each page key the list
// asks for becomes one listing state. Only the newest request counts.
class SelectAssetBloc {
public:
    static constexpr qint64 searchDebounceMs = 1000;

    SelectAssetBloc(std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList, rx::Scheduler& scheduler);
    ~SelectAssetBloc();

    SelectAssetBloc(const SelectAssetBloc&) = delete;
    SelectAssetBloc& operator=(const SelectAssetBloc&) = delete;

    // The search field's text, on every change.
    void search(const QString& text);
    // A page the list asks for.
    void nextPage(const SelectAssetNextPage& key);

    // One state per finished request; a newer key cancels an older request, whose answer is dropped.
    rx::Stream<SelectAssetListingState> listingStateStream() const { return listingState_; }
    // "" at once, then each search text that stayed for a second, repeats dropped: a new first page each.
    rx::Stream<SelectAssetNextPage> firstPageStream() const { return firstPage_; }

    void dispose();

private:
    static SelectAssetListingState responseToListingState(const SelectAssetListingResult& result);

    std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList_;
    rx::PublishSubject<QString> search_;
    rx::PublishSubject<SelectAssetNextPage> nextPage_;
    rx::Stream<SelectAssetListingState> listingState_;
    rx::Stream<SelectAssetNextPage> firstPage_;
};

} // namespace brevalo
