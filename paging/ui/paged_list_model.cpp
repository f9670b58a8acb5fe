#include "paging/ui/paged_list_model.h"

#include <QMetaObject>

namespace brevalo::paging {

PagedListModel::PagedListModel(bool separated, QObject* parent) : QAbstractListModel(parent)
{
    layout_.separated = separated;
}

int PagedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(layout_.childCount());
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AppendedChildLayout::Child child = layout_.at(index.row());
    if (role == KindRole) {
        switch (child.kind) {
        case AppendedChildLayout::Kind::Item:
            return QStringLiteral("item");
        case AppendedChildLayout::Kind::Separator:
            return QStringLiteral("separator");
        case AppendedChildLayout::Kind::Appendix:
            return footer_ == Footer::Error ? QStringLiteral("error") : QStringLiteral("progress");
        }
    }
    if (role == ItemIndexRole)
        return child.kind == AppendedChildLayout::Kind::Appendix ? -1 : int(child.index);
    if (role >= FirstItemRole && child.kind == AppendedChildLayout::Kind::Item)
        return itemData(child.index, role - FirstItemRole);
    return {};
}

QHash<int, QByteArray> PagedListModel::roleNames() const
{
    QHash<int, QByteArray> names = itemRoleNames();
    names.insert(KindRole, "kind");
    names.insert(ItemIndexRole, "itemIndex");
    return names;
}

int PagedListModel::itemIndexAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    const AppendedChildLayout::Child child = layout_.at(row);
    return child.kind == AppendedChildLayout::Kind::Item ? int(child.index) : -1;
}

int PagedListModel::lastItemRow() const
{
    return layout_.itemCount > 0 ? int(layout_.positionOf(layout_.itemCount - 1)) : -1;
}

void PagedListModel::itemBuilt(int row)
{
    const int item = itemIndexAt(row);
    if (item < 0 || nextPageRequested_ || !hasNextPageKey())
        return;
    const qsizetype trigger = std::max<qsizetype>(0, currentItemCount() - 1);
    if (item != trigger)
        return;
    deferNextPageRequest();
}

void PagedListModel::retryLastFailedRequest()
{
    retry();
}

PagedListModel::Display PagedListModel::displayFor(PagingStatus status)
{
    switch (status) {
    case PagingStatus::loadingFirstPage:
        return Display::FirstPageProgress;
    case PagingStatus::firstPageError:
        return Display::FirstPageError;
    case PagingStatus::noItemsFound:
        return Display::NoItemsFound;
    case PagingStatus::ongoing:
    case PagingStatus::completed:
    case PagingStatus::subsequentPageError:
        break;
    }
    return Display::Rows;
}

PagedListModel::Footer PagedListModel::footerFor(PagingStatus status)
{
    switch (status) {
    case PagingStatus::ongoing:
        return Footer::Progress;
    case PagingStatus::subsequentPageError:
        return Footer::Error;
    default:
        return Footer::None;
    }
}

void PagedListModel::stateChanged()
{
    const PagingStatus status = currentStatus();
    const Display display = displayFor(status);
    const qsizetype kept = takeCurrentItems();
    // The full-view indicators replace the rows: no rows behind them.
    syncRows(kept, display == Display::Rows ? currentItemCount() : 0, footerFor(status));
    const PagingStatus previous = status_;
    status_ = status;
    if (display != display_) {
        display_ = display;
        Q_EMIT displayChanged();
    }
    if (status == PagingStatus::loadingFirstPage) {
        requestNextPage();
    } else if (status == PagingStatus::ongoing) {
        nextPageRequested_ = false;
        // A retried later page: the last item, which asked for it, is on screen already and is not built
        // again, so the retry asks itself.
        if (previous == PagingStatus::subsequentPageError && kept == currentItemCount())
            deferNextPageRequest();
    }
}

void PagedListModel::deferNextPageRequest()
{
    nextPageRequested_ = true;
    // After the delegate and the rest of the frame are built, so that the owner may change the state.
    QMetaObject::invokeMethod(
        this, [this] { requestNextPage(); }, Qt::QueuedConnection);
}

void PagedListModel::syncRows(qsizetype kept, qsizetype itemCount, Footer footer)
{
    AppendedChildLayout target{itemCount, layout_.separated, footer != Footer::None};
    kept = std::min({kept, layout_.itemCount, itemCount});
    if (kept < layout_.itemCount) {
        // Items went or changed (a new listing): rebuild.
        beginResetModel();
        layout_ = target;
        footer_ = footer;
        endResetModel();
        return;
    }
    if (target.itemCount == layout_.itemCount) {
        if (footer == footer_)
            return;
        if (footer_ != Footer::None && footer != Footer::None) {
            footer_ = footer;
            const QModelIndex last = index(rowCount() - 1);
            Q_EMIT dataChanged(last, last, {KindRole});
            return;
        }
    }
    // The old footer goes, the new items come, then the new footer.
    if (layout_.appendix) {
        const qsizetype first = layout_.itemChildCount();
        beginRemoveRows({}, int(first), int(layout_.childCount() - 1));
        layout_.appendix = false;
        endRemoveRows();
    }
    if (target.itemCount > layout_.itemCount) {
        const qsizetype first = layout_.itemChildCount();
        AppendedChildLayout grown{target.itemCount, layout_.separated, false};
        beginInsertRows({}, int(first), int(grown.itemChildCount() - 1));
        layout_ = grown;
        endInsertRows();
    }
    footer_ = footer;
    if (target.appendix) {
        const qsizetype first = layout_.itemChildCount();
        beginInsertRows({}, int(first), int(target.childCount() - 1));
        layout_ = target;
        endInsertRows();
    }
}

} // namespace brevalo::paging
