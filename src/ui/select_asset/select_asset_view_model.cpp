#include "ui/select_asset/select_asset_view_model.h"

#include "ui/common/view_services.h"
#include "ui/select_asset/select_asset_bloc.h"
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

SelectAssetViewModel::SelectAssetViewModel(QObject* parent) : ViewModel(parent) {}

// The listenings and the list model go before the state holder and the controller they use.
SelectAssetViewModel::~SelectAssetViewModel()
{
    refreshTimer_.cancel();
    subscriptions_.clear();
    listModel_.reset();
}

void SelectAssetViewModel::start(const ViewServices& services)
{
    if (services.selectAssetBloc)
        start(services.selectAssetBloc(), services.scheduler);
}

void SelectAssetViewModel::start(std::unique_ptr<SelectAssetBloc> bloc, std::shared_ptr<rx::Scheduler> scheduler)
{
    bloc_ = std::move(bloc);
    scheduler_ = std::move(scheduler);
    controller_.addPageRequestListener([this](const SelectAssetNextPage& key) {
        if (bloc_)
            bloc_->nextPage(key);
    });
    subscriptions_ += bloc_->listingStateStream().listen([this](const SelectAssetListingState& state) {
        qCDebug(lcUi) << "SelectAssetViewModel: listing" << state.toText();
        controller_.setValue(Controller::State(
            state.items, state.error.isNull() ? std::nullopt : std::optional(state.error), state.nextPageKey));
    });
    subscriptions_ +=
        bloc_->firstPageStream().listen([this](const SelectAssetNextPage& key) { controller_.refresh(key); });
    // The list asks for its first page as soon as it exists.
    listModel_ = std::make_unique<paging::PagedListModelOver<Controller>>(
        controller_, QList<QByteArray>{"name", "path"}, &assetRole, /*separated=*/true);
    Q_EMIT listModelChanged();
}

void SelectAssetViewModel::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT searchTextChanged();
    if (bloc_)
        bloc_->search(text);
}

void SelectAssetViewModel::refresh()
{
    controller_.refresh();
    setRefreshing(true);
    if (!scheduler_)
        return;
    refreshTimer_.cancel();
    refreshTimer_ = scheduler_->schedule(refreshIndicatorMs, [this] { setRefreshing(false); });
}

void SelectAssetViewModel::retry()
{
    controller_.retryLastFailedRequest();
}

void SelectAssetViewModel::choose(int itemIndex)
{
    const auto& items = controller_.itemList();
    if (!items || itemIndex < 0 || itemIndex >= items->size())
        return;
    Q_EMIT chosen(AssetChoice(items->at(itemIndex)));
}

void SelectAssetViewModel::setRefreshing(bool refreshing)
{
    if (refreshing == refreshing_)
        return;
    refreshing_ = refreshing;
    Q_EMIT refreshingChanged();
}

} // namespace brevalo
