#pragma once

#include "data/models/app_options.h"

#include <optional>

namespace brevalo {

// The options that stand in whenever none are stored: follow the system's appearance and language.
inline AppOptions systemOptions()
{
    return AppOptions::of(ThemeMode::System, Locale{QStringLiteral("system"), std::nullopt});
}

// The locale the application uses: the chosen one, or the device's where "system" (or nothing) is
// chosen, as long as the message catalogue serves it; English otherwise.
Locale getAppLocale(const std::optional<Locale>& locale, const std::optional<Locale>& deviceLocale);

} // namespace brevalo
