#include "ui/select_asset/select_asset_bloc.h"

namespace brevalo {

SelectAssetBloc::SelectAssetBloc(std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList,
                                 rx::Scheduler& scheduler)
    : loadSelectAssetList_(std::move(loadSelectAssetList)),
      listingState_(nextPage_.stream()
                        .switchMap([useCase = loadSelectAssetList_](const SelectAssetNextPage& key) {
                            return useCase->call(key);
                        })
                        .map(&SelectAssetBloc::responseToListingState)),
      // The first "" is not a repeat of anything, and a later "" (a cleared field) is a new search unless
      // the text taken before it was "" too.
      firstPage_(search_.stream()
                     .debounce(searchDebounceMs, scheduler)
                     .startWith(QString())
                     .distinct()
                     .map([](const QString& text) { return SelectAssetNextPage::firstPage(text); }))
{}

SelectAssetBloc::~SelectAssetBloc()
{
    dispose();
}

void SelectAssetBloc::search(const QString& text)
{
    search_.add(text);
}

void SelectAssetBloc::nextPage(const SelectAssetNextPage& key)
{
    nextPage_.add(key);
}

void SelectAssetBloc::dispose()
{
    search_.close();
    nextPage_.close();
}

SelectAssetListingState SelectAssetBloc::responseToListingState(const SelectAssetListingResult& result)
{
    SelectAssetListingState state;
    if (result.assetsResult())
        state.items = result.assetsResult()->items().value_or(QList<Asset>());
    state.error = result.error();
    state.nextPageKey = result.nextPage();
    return state;
}

} // namespace brevalo
