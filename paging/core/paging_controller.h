#pragma once

#include "paging/core/change_notifier.h"
#include "paging/model/paging_state.h"

namespace brevalo::paging {

// Holds the state of one paged list. The list asks its owner for pages through the page-request listeners;
// the owner answers by writing a new state. Value listeners hear of every state unequal to the one held.
template <class Key, class Item, class Error> class PagingController : public ChangeNotifier {
public:
    using State = PagingState<Key, Item, Error>;

    // How many items before the end the next page is asked for: 1 is when the last item is built.
    static constexpr qsizetype invisibleItemsThreshold = 1;

    explicit PagingController(Key firstPageKey)
        : firstPageKey_(std::move(firstPageKey)), value_(std::nullopt, std::nullopt, firstPageKey_)
    {}

    PagingController(const PagingController&) = delete;
    PagingController& operator=(const PagingController&) = delete;

    const State& value() const { return value_; }
    void setValue(State state)
    {
        if (state.status() != value_.status())
            notifyStatusListeners(state.status());
        if (state == value_)
            return;
        value_ = std::move(state);
        notifyListeners();
    }

    const std::optional<QList<Item>>& itemList() const { return value_.itemList(); }
    const std::optional<Key>& nextPageKey() const { return value_.nextPageKey(); }
    const Key& firstPageKey() const { return firstPageKey_; }

    // The same items and key without the error, so that the list asks for the failed page again.
    void retryLastFailedRequest() { setValue(State(value_.itemList(), std::nullopt, value_.nextPageKey())); }

    // Back to the first page (a new one when given), with no items.
    void refresh(std::optional<Key> firstPageKey = std::nullopt)
    {
        if (firstPageKey)
            firstPageKey_ = std::move(*firstPageKey);
        setValue(State(std::nullopt, std::nullopt, firstPageKey_));
    }

    int addPageRequestListener(std::function<void(const Key&)> listener)
    {
        return pageRequestListeners_.add(std::move(listener));
    }
    void removePageRequestListener(int id) { pageRequestListeners_.remove(id); }
    int addStatusListener(std::function<void(PagingStatus)> listener)
    {
        return statusListeners_.add(std::move(listener));
    }
    void removeStatusListener(int id) { statusListeners_.remove(id); }

    void notifyPageRequestListeners(const Key& key) const { pageRequestListeners_.notify(key); }
    void notifyStatusListeners(PagingStatus status) const { statusListeners_.notify(status); }

private:
    Key firstPageKey_;
    State value_;
    ListenerList<const Key&> pageRequestListeners_;
    ListenerList<PagingStatus> statusListeners_;
};

} // namespace brevalo::paging
