#pragma once

#include "paging/model/paging_status.h"
#include "paging/utils/appended_child_layout.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brevalo::paging {

// A paged list as a Qt model: the rows a ListView shows for the controller's state (items, separators,
// the progress or error footer), and the page requests the list makes. The first page is asked for
// whenever the state is loadingFirstPage; the next one when the last item is first built, once: the
// request flag stays set until a state with status ongoing arrives. Indicators that fill the view
// (first-page progress and error, no items) are not rows: `display` names the one to show. A retried
// later page is asked for again at once: the last item that asked for it is not built a second time.
//
// The controller's side is the template PagedListModelOver below.
class PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view model that owns the paging controller.")
    Q_PROPERTY(Display display READ display NOTIFY displayChanged FINAL)
    Q_PROPERTY(bool separated READ separated CONSTANT FINAL)

public:
    // What the list shows in place of its rows, or Rows.
    enum class Display { Rows, FirstPageProgress, FirstPageError, NoItemsFound };
    Q_ENUM(Display)

    enum Role {
        // "item", "separator", "progress" (the new-page progress footer) or "error" (its error footer).
        KindRole = Qt::UserRole + 1,
        // The item's position in the item list; for a separator, the item above it.
        ItemIndexRole,
        // The item's own roles start here.
        FirstItemRole = Qt::UserRole + 16,
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Display display() const { return display_; }
    bool separated() const { return layout_.separated; }
    PagingStatus status() const { return status_; }

    // A delegate for `row` was built: the last item's asks for the next page after the current event.
    Q_INVOKABLE void itemBuilt(int row);
    Q_INVOKABLE void retryLastFailedRequest();
    // The item index of a row, or -1 when the row is not an item.
    Q_INVOKABLE int itemIndexAt(int row) const;
    // The row of the last item, or -1 when there is none.
    Q_INVOKABLE int lastItemRow() const;

Q_SIGNALS:
    void displayChanged();

protected:
    explicit PagedListModel(bool separated, QObject* parent = nullptr);

    // Reads the controller's state afresh and brings the rows up to date; asks for the first page when
    // the state says so. Called at set-up and after every change of the state.
    void stateChanged();

    virtual PagingStatus currentStatus() const = 0;
    virtual qsizetype currentItemCount() const = 0;
    virtual bool hasNextPageKey() const = 0;
    // Calls the page-request listeners with the state's next key at that moment.
    virtual void requestNextPage() = 0;
    virtual void retry() = 0;
    // How many items at the front of the current list are those shown by the rows; then the current
    // list becomes the shown one.
    virtual qsizetype takeCurrentItems() = 0;
    virtual QVariant itemData(qsizetype index, int role) const = 0;
    virtual QHash<int, QByteArray> itemRoleNames() const = 0;

private:
    enum class Footer { None, Progress, Error };

    static Display displayFor(PagingStatus status);
    static Footer footerFor(PagingStatus status);
    void syncRows(qsizetype kept, qsizetype itemCount, Footer footer);
    void deferNextPageRequest();

    AppendedChildLayout layout_;
    Footer footer_ = Footer::None;
    Display display_ = Display::FirstPageProgress;
    PagingStatus status_ = PagingStatus::loadingFirstPage;
    bool nextPageRequested_ = false;
};

// The model over one PagingController. `roles` names the item roles; `itemData` gives an item's value of
// the n-th of them.
template <class Controller> class PagedListModelOver : public PagedListModel {
public:
    using Item = typename Controller::State::ItemType;
    using ItemData = std::function<QVariant(const Item& item, int role)>;

    PagedListModelOver(Controller& controller, QList<QByteArray> roles, ItemData itemData, bool separated,
                       QObject* parent = nullptr)
        : PagedListModel(separated, parent), controller_(controller), roles_(std::move(roles)),
          itemData_(std::move(itemData))
    {
        listenerId_ = controller_.addListener([this] { stateChanged(); });
        stateChanged();
    }
    ~PagedListModelOver() override { controller_.removeListener(listenerId_); }

protected:
    PagingStatus currentStatus() const override { return controller_.value().status(); }
    qsizetype currentItemCount() const override { return controller_.value().itemCount(); }
    bool hasNextPageKey() const override { return controller_.nextPageKey().has_value(); }
    void requestNextPage() override
    {
        if (const auto& key = controller_.nextPageKey())
            controller_.notifyPageRequestListeners(*key);
    }
    void retry() override { controller_.retryLastFailedRequest(); }

    qsizetype takeCurrentItems() override
    {
        const QList<Item> current = controller_.itemList().value_or(QList<Item>());
        const qsizetype common = std::min(shown_.size(), current.size());
        qsizetype kept = 0;
        // A page appended keeps every row. The lists share nothing after a merge, so compare what the rows
        // show, which is less than whole items and enough: a row is its roles.
        if (shown_.constData() == current.constData())
            kept = common;
        else
            while (kept < common && sameRow(shown_.at(kept), current.at(kept)))
                ++kept;
        shown_ = current;
        return kept;
    }

    QVariant itemData(qsizetype index, int role) const override
    {
        if (index < 0 || index >= shown_.size() || role < 0 || role >= roles_.size())
            return {};
        return itemData_(shown_.at(index), role);
    }

    QHash<int, QByteArray> itemRoleNames() const override
    {
        QHash<int, QByteArray> names;
        for (int i = 0; i < roles_.size(); ++i)
            names.insert(FirstItemRole + i, roles_.at(i));
        return names;
    }

private:
    bool sameRow(const Item& a, const Item& b) const
    {
        for (int role = 0; role < roles_.size(); ++role)
            if (itemData_(a, role) != itemData_(b, role))
                return false;
        return true;
    }

    Controller& controller_;
    QList<QByteArray> roles_;
    ItemData itemData_;
    QList<Item> shown_;
    int listenerId_ = 0;
};

} // namespace brevalo::paging
