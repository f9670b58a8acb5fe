#pragma once

#include "data/models/locale.h"

#include <optional>

namespace brevalo {

// The operating system's preferred locale as the view tree first proposed it. Set once per run; a
// later proposal does not replace it.
class DeviceLocale {
public:
    void propose(const Locale& locale)
    {
        if (!locale_)
            locale_ = locale;
    }
    const std::optional<Locale>& value() const { return locale_; }

private:
    std::optional<Locale> locale_;
};

} // namespace brevalo
