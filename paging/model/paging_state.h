#pragma once

#include "paging/model/paging_status.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace brevalo::paging {

// The text form of a key, an item or an error: its toText() if it has one, else its conversion to text.
template <class T> QString pagingText(const T& value)
{
    if constexpr (requires { value.toText(); })
        return value.toText();
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(value);
    else
        return QString(value);
}

template <class T> QString pagingText(const std::optional<T>& value)
{
    return value ? pagingText(*value) : QStringLiteral("null");
}

// One state of a paged list: the items loaded so far, the failure of the last page request and the key of
// the page to load next (absent when nothing more is to be loaded). The status follows from the three.
template <class Key, class Item, class Error> class PagingState {
public:
    using KeyType = Key;
    using ItemType = Item;
    using ErrorType = Error;

    PagingState() = default;
    PagingState(std::optional<QList<Item>> itemList, std::optional<Error> error, std::optional<Key> nextPageKey)
        : itemList_(std::move(itemList)), error_(std::move(error)), nextPageKey_(std::move(nextPageKey))
    {}

    const std::optional<QList<Item>>& itemList() const { return itemList_; }
    const std::optional<Error>& error() const { return error_; }
    const std::optional<Key>& nextPageKey() const { return nextPageKey_; }

    qsizetype itemCount() const { return itemList_ ? itemList_->size() : 0; }

    PagingStatus status() const
    {
        const bool hasItems = itemCount() > 0;
        const bool hasNextPage = nextPageKey_.has_value();
        const bool hasError = error_.has_value();
        if (hasItems && hasNextPage && !hasError)
            return PagingStatus::ongoing;
        if (hasItems && !hasNextPage)
            return PagingStatus::completed;
        if (hasNextPage && !hasItems && !hasError)
            return PagingStatus::loadingFirstPage;
        if (hasItems && hasNextPage && hasError)
            return PagingStatus::subsequentPageError;
        if (!hasItems && !hasNextPage)
            return PagingStatus::noItemsFound;
        return PagingStatus::firstPageError;
    }

    // Lists that share their data compare equal at once; others element by element.
    bool operator==(const PagingState&) const = default;

    QString toText() const
    {
        QStringList items;
        if (itemList_)
            for (const Item& item : *itemList_)
                items << pagingText(item);
        return QStringLiteral("PagingState(itemList: \u2524") + items.join(QStringLiteral(", ")) +
               QStringLiteral("\u251C, error: ") + pagingText(error_) + QStringLiteral(", nextPageKey: ") +
               pagingText(nextPageKey_) + u')';
    }

private:
    std::optional<QList<Item>> itemList_;
    std::optional<Error> error_;
    std::optional<Key> nextPageKey_;
};

} // namespace brevalo::paging
