#pragma once

#include "data/models/app_options.h"

#include <optional>

namespace brevalo {

// The locale the application uses: the chosen one, or the device's where "system" (or nothing) is
// chosen, as long as the message catalogue serves it; English otherwise.
Locale getAppLocale(const std::optional<Locale>& locale, const std::optional<Locale>& deviceLocale);

} // namespace brevalo
