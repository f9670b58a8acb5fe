#include "ui/select_asset/select_asset_bloc.h"

#include "ui/common/view_services.h"
#include "utils/log_categories.h"
#include "utils/streams/scheduler.h"

namespace brevalo {

namespace {

enum AssetRole { NameRole, PathRole };

QVariant assetRole(const Asset& asset, int role)
{
    switch (role) {
    case NameRole:
        return asset.name().value_or(QString());
    case PathRole:
        return asset.path().value_or(QString());
    default:
        return {};
    }
}

} // namespace

SelectAssetBloc::SelectAssetBloc(QObject* parent) : ViewModel(parent) {}

SelectAssetBloc::SelectAssetBloc(std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList,
                                 std::shared_ptr<rx::Scheduler> scheduler, QObject* parent)
    : ViewModel(parent)
{
    start(std::move(loadSelectAssetList), std::move(scheduler));
}

// The listenings and the list model go before the subjects and the controller they use.
SelectAssetBloc::~SelectAssetBloc()
{
    refreshTimer_.cancel();
    subscriptions_.clear();
    listModel_.reset();
    dispose();
}

void SelectAssetBloc::start(const ViewServices& services)
{
    if (services.startSelectAsset)
        services.startSelectAsset(*this);
}

void SelectAssetBloc::start(std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList,
                            std::shared_ptr<rx::Scheduler> scheduler)
{
    loadSelectAssetList_ = std::move(loadSelectAssetList);
    scheduler_ = std::move(scheduler);
    // Shared: the page's list and any other listener see the answer of one request per key.
    listingState_ =
        nextPage_.stream()
            .switchMap([useCase = loadSelectAssetList_](const SelectAssetNextPage& key) { return useCase->call(key); })
            .map(&SelectAssetBloc::responseToListingState)
            .share();
    // The first "" is not a repeat of anything, and a later "" (a cleared field) is a new search unless
    // the text taken before it was "" too.
    firstPage_ = search_.stream()
                     .debounce(searchDebounceMs, *scheduler_)
                     .startWith(QString())
                     .distinct()
                     .map([](const QString& text) { return SelectAssetNextPage::firstPage(text); });

    controller_.addPageRequestListener([this](const SelectAssetNextPage& key) { nextPage(key); });
    subscriptions_ += listingStateStream().listen([this](const SelectAssetListingState& state) {
        qCDebug(lcUi) << "SelectAssetBloc: listing" << state.toText();
        controller_.setValue(Controller::State(
            state.items, state.error.isNull() ? std::nullopt : std::optional(state.error), state.nextPageKey));
    });
    subscriptions_ += firstPageStream().listen([this](const SelectAssetNextPage& key) { controller_.refresh(key); });
    Q_EMIT listModelChanged();
}

paging::PagedListModel* SelectAssetBloc::listModel()
{
    if (!listModel_ && loadSelectAssetList_)
        listModel_ = std::make_unique<paging::PagedListModelOver<Controller>>(
            controller_, QList<QByteArray>{"name", "path"}, &assetRole, /*separated=*/true);
    return listModel_.get();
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

void SelectAssetBloc::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT searchTextChanged();
    search(text);
}

void SelectAssetBloc::refresh()
{
    controller_.refresh();
    setRefreshing(true);
    if (!scheduler_)
        return;
    refreshTimer_.cancel();
    refreshTimer_ = scheduler_->schedule(refreshIndicatorMs, [this] { setRefreshing(false); });
}

void SelectAssetBloc::retry()
{
    controller_.retryLastFailedRequest();
}

void SelectAssetBloc::choose(int itemIndex)
{
    const auto& items = controller_.itemList();
    if (!items || itemIndex < 0 || itemIndex >= items->size())
        return;
    Q_EMIT chosen(AssetChoice(items->at(itemIndex)));
}

void SelectAssetBloc::setRefreshing(bool refreshing)
{
    if (refreshing == refreshing_)
        return;
    refreshing_ = refreshing;
    Q_EMIT refreshingChanged();
}

} // namespace brevalo
