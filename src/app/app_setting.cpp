#include "app/app_setting.h"

#include "l10n/app_localization_delegate.h"

namespace brevalo {

Locale getAppLocale(const std::optional<Locale>& locale, const std::optional<Locale>& deviceLocale)
{
    const bool followDevice = !locale || locale->languageCode == QStringLiteral("system");
    const std::optional<Locale> candidate = followDevice ? deviceLocale : locale;
    if (AppLocalizationDelegate::isSupported(candidate))
        return *candidate;
    return Locale{QStringLiteral("en"), std::nullopt};
}

} // namespace brevalo
