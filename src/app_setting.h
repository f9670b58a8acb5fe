#pragma once

#include "data/models/app_options.h"

namespace brevalo {

// The options that stand in whenever none are stored: follow the system's appearance and language.
inline AppOptions systemOptions()
{
    return AppOptions::of(ThemeMode::System, Locale{QStringLiteral("system"), std::nullopt});
}

} // namespace brevalo
