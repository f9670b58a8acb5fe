#pragma once

#include "utils/streams/stream.h"

#include <vector>

namespace brevalo::test {

// Collects what a stream delivers until it goes out of scope.
template <class T> struct Collected {
    explicit Collected(const rx::Stream<T>& stream)
    {
        subscription = stream.listen([this](const T& value) { values.push_back(value); });
    }
    ~Collected() { subscription.cancel(); }
    std::vector<T> values;
    rx::Subscription subscription;
};

} // namespace brevalo::test
