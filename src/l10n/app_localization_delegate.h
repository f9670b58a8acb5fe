#pragma once

#include "data/models/locale.h"
#include "l10n/l10n.h"

#include <optional>

namespace brevalo {

// Which locales the message catalogue serves, and its loading.
class AppLocalizationDelegate {
public:
    // English only; deprecated language codes count as their current ones.
    static bool isSupported(const std::optional<Locale>& locale);
    static QCoro::Task<S> load(Locale locale) { return S::load(std::move(locale)); }
    static bool shouldReload() { return false; }
};

} // namespace brevalo
