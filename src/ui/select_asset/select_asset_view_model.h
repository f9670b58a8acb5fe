#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/asset.h"
#include "data/models/select_asset_next_page.h"
#include "paging/core/paging_controller.h"
#include "paging/ui/paged_list_model.h"
#include "ui/common/asset_choice.h"
#include "ui/common/view_model.h"
#include "utils/streams/subscription.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

namespace rx {
class Scheduler;
}
class SelectAssetBloc;

// What the asset picker binds to: the paged list of the team's screen-capture assets, the search text,
// the pull-to-refresh indicator, and the choice.
class SelectAssetViewModel : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Null until the view model has its state holder.
    Q_PROPERTY(brevalo::paging::PagedListModel* listModel READ listModel NOTIFY listModelChanged FINAL)
    // The search field's text, kept here so that it survives a rebuild of the field.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    // A pull-to-refresh is being shown.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)

public:
    using Controller = paging::PagingController<SelectAssetNextPage, Asset, ErrorValue>;
    static constexpr qint64 refreshIndicatorMs = 200;

    explicit SelectAssetViewModel(QObject* parent = nullptr);
    ~SelectAssetViewModel() override;

    void start(const ViewServices& services) override;
    void start(std::unique_ptr<SelectAssetBloc> bloc, std::shared_ptr<rx::Scheduler> scheduler);

    paging::PagedListModel* listModel() const { return listModel_.get(); }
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
    void setRefreshing(bool refreshing);

    // Declared before the list model and the listenings, which use it.
    Controller controller_{SelectAssetNextPage::firstPage()};
    std::unique_ptr<SelectAssetBloc> bloc_;
    std::shared_ptr<rx::Scheduler> scheduler_;
    std::unique_ptr<paging::PagedListModel> listModel_;
    QString searchText_;
    bool refreshing_ = false;
    rx::Subscription refreshTimer_;
    rx::SubscriptionBag subscriptions_;
};

} // namespace brevalo
