#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace brevalo::paging {

// Listeners of "something changed". Each notification runs over a copy of the list, so a listener may add
// or remove listeners; one removed meanwhile is skipped.
template <class... Args> class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    int add(Listener listener)
    {
        const int id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }

    void remove(int id)
    {
        const auto found = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
        if (found == entries_.end())
            return;
        (*found)->live = false;
        entries_.erase(found);
    }

    bool empty() const { return entries_.empty(); }

    void notify(Args... args) const
    {
        if (entries_.empty())
            return;
        const auto copy = entries_;
        for (const auto& entry : copy)
            if (entry->live)
                entry->listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
        bool live;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

class ChangeNotifier {
public:
    virtual ~ChangeNotifier() = default;

    int addListener(std::function<void()> listener) { return listeners_.add(std::move(listener)); }
    void removeListener(int id) { listeners_.remove(id); }

protected:
    void notifyListeners() const { listeners_.notify(); }

private:
    ListenerList<> listeners_;
};

} // namespace brevalo::paging
