#include "l10n/app_localization_delegate.h"

#include "data/models/language_subtag_registry.h"

namespace brevalo {

bool AppLocalizationDelegate::isSupported(const std::optional<Locale>& locale)
{
    return locale && LanguageSubtagRegistry::preferredLanguage(locale->languageCode) == QStringLiteral("en");
}

} // namespace brevalo
