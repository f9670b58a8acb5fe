#pragma once

#include "data/models/locale.h"
#include "data/models/record/record.h"
#include "data/models/theme_mode.h"

namespace brevalo {

// The user's appearance choices. Its JSON form always has the three keys "theme_mode" (the mode's
// position), "language_code" and "country_code", null where absent.
#define BREVALO_APP_OPTIONS_FIELDS(F)                                                                                  \
    F(ThemeMode, themeMode, "theme_mode", Optional)                                                                    \
    F(Locale, locale, "locale", Optional)

class AppOptions {
    BREVALO_RECORD(AppOptions, BREVALO_APP_OPTIONS_FIELDS)

    static AppOptions of(std::optional<ThemeMode> themeMode, std::optional<Locale> locale);
    static AppOptions fromJson(const Json& json);
    Json toJson() const;

    // Each given value replaces its field; the others are kept.
    AppOptions copyWith(std::optional<ThemeMode> themeMode = std::nullopt,
                        std::optional<Locale> locale = std::nullopt) const;
};

// The options that stand in whenever none are stored: follow the system's appearance and language.
inline AppOptions systemOptions()
{
    return AppOptions::of(ThemeMode::System, Locale{QStringLiteral("system"), std::nullopt});
}

} // namespace brevalo
