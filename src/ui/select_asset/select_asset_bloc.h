#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/asset.h"
#include "data/models/select_asset_next_page.h"
#include "domain/load_select_asset_list_use_case.h"
#include "paging/core/paging_controller.h"
#include "paging/ui/paged_list_model.h"
#include "ui/common/asset_choice.h"
#include "ui/common/view_model.h"
#include "ui/select_asset/select_asset_listing_state.h"
#include "utils/streams/sources.h"
#include "utils/streams/subject.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

namespace rx {
class Scheduler;
}

// The asset picker: the search text settles into first-page keys, and each page key the list asks for
// becomes one listing state; only the newest request counts. The page declares it and binds to the paged
// list of the team's screen-capture assets, the search text, the pull-to-refresh indicator, and the choice.
class SelectAssetBloc : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Made when a view first reads it, and null before the state holder is started: the list asks for
    // its first page as soon as it exists.
    Q_PROPERTY(brevalo::paging::PagedListModel* listModel READ listModel NOTIFY listModelChanged FINAL)
    // The search field's text, kept here so that it survives a rebuild of the field.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    // A pull-to-refresh is being shown.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)

public:
    using Controller = paging::PagingController<SelectAssetNextPage, Asset, ErrorValue>;
    static constexpr qint64 searchDebounceMs = 1000;
    static constexpr qint64 refreshIndicatorMs = 200;

    explicit SelectAssetBloc(QObject* parent = nullptr);
    SelectAssetBloc(std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList,
                    std::shared_ptr<rx::Scheduler> scheduler, QObject* parent = nullptr);
    ~SelectAssetBloc() override;

    void start(const ViewServices& services) override;
    void start(std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList,
               std::shared_ptr<rx::Scheduler> scheduler);

    // The search field's text, on every change.
    void search(const QString& text);
    // A page the list asks for.
    void nextPage(const SelectAssetNextPage& key);

    // One state per finished request; a newer key cancels an older request, whose answer is dropped.
    rx::Stream<SelectAssetListingState> listingStateStream() const { return listingState_; }
    // "" at once, then each search text that stayed for a second, repeats dropped: a new first page each.
    rx::Stream<SelectAssetNextPage> firstPageStream() const { return firstPage_; }

    void dispose();

    paging::PagedListModel* listModel();
    Controller& controller() { return controller_; }
    const Controller& controller() const { return controller_; }
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool refreshing() const { return refreshing_; }

    // Back to the first page of the current search.
    Q_INVOKABLE void refresh();
    // Asks for the failed page again.
    Q_INVOKABLE void retry();
    // The asset at an item index of the list; an index out of range chooses nothing.
    Q_INVOKABLE void choose(int itemIndex);

Q_SIGNALS:
    void listModelChanged();
    void searchTextChanged();
    void refreshingChanged();
    // The person chose an asset: the page closes with it.
    void chosen(brevalo::AssetChoice choice);

private:
    static SelectAssetListingState responseToListingState(const SelectAssetListingResult& result);
    void setRefreshing(bool refreshing);

    std::shared_ptr<LoadSelectAssetListUseCase> loadSelectAssetList_;
    std::shared_ptr<rx::Scheduler> scheduler_;
    rx::PublishSubject<QString> search_;
    rx::PublishSubject<SelectAssetNextPage> nextPage_;
    rx::Stream<SelectAssetListingState> listingState_ = rx::never<SelectAssetListingState>();
    rx::Stream<SelectAssetNextPage> firstPage_ = rx::never<SelectAssetNextPage>();

    // Declared before the list model and the listenings, which use it.
    Controller controller_{SelectAssetNextPage::firstPage()};
    std::unique_ptr<paging::PagedListModel> listModel_;
    QString searchText_;
    bool refreshing_ = false;
    rx::Subscription refreshTimer_;
    rx::SubscriptionBag subscriptions_;
};

} // namespace brevalo
