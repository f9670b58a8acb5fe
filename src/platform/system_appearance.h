#pragma once

#include "utils/streams/stream.h"

namespace brevalo {

// Whether the operating system shows its dark appearance: the current answer, then every change.
class SystemAppearance {
public:
    virtual ~SystemAppearance() = default;

    virtual rx::Stream<bool> darkStream() = 0;
};

} // namespace brevalo
