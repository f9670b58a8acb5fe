#pragma once

#include "utils/streams/sink.h"

#include <algorithm>
#include <vector>

namespace brevalo::rx::detail {

// The listeners of a hot source. Telling them works on a copy, since a listener may join or leave while
// it is being told.
template <class T> class SinkList {
public:
    int add(const Sink<T>& sink)
    {
        const int id = nextId_++;
        sinks_.emplace_back(id, sink);
        return id;
    }
    void remove(int id)
    {
        std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
    }
    template <class Tell> void forEach(Tell tell) const
    {
        for (const auto& [id, sink] : std::vector(sinks_))
            tell(sink);
    }
    bool empty() const { return sinks_.empty(); }
    void clear() { sinks_.clear(); }

private:
    std::vector<std::pair<int, Sink<T>>> sinks_;
    int nextId_ = 0;
};

} // namespace brevalo::rx::detail
