#pragma once

#include "paging/core/change_notifier.h"

#include <functional>

namespace brevalo::paging {

// Calls a function once when it is set up and then on every change of a notifier; moves to another
// notifier when given one, and stops listening when it goes away.
class ListenableListener {
public:
    ListenableListener(ChangeNotifier* listenable, std::function<void()> listener) : listener_(std::move(listener))
    {
        setListenable(listenable);
    }
    ~ListenableListener() { detach(); }

    ListenableListener(const ListenableListener&) = delete;
    ListenableListener& operator=(const ListenableListener&) = delete;

    void setListenable(ChangeNotifier* listenable)
    {
        if (listenable == listenable_)
            return;
        detach();
        listenable_ = listenable;
        if (!listenable_)
            return;
        id_ = listenable_->addListener([this] { listener_(); });
        listener_();
    }

private:
    void detach()
    {
        if (listenable_)
            listenable_->removeListener(id_);
        listenable_ = nullptr;
    }

    std::function<void()> listener_;
    ChangeNotifier* listenable_ = nullptr;
    int id_ = 0;
};

} // namespace brevalo::paging
