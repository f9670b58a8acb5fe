#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brevalo {

// A language with an optional country. The language code "system" means: follow the device.
struct Locale {
    QString languageCode;
    std::optional<QString> countryCode;

    bool operator==(const Locale&) const = default;

    // "en", "en_US".
    QString toText() const { return countryCode ? languageCode + u'_' + *countryCode : languageCode; }
};

inline size_t qHash(const Locale& locale, size_t seed = 0)
{
    return qHashMulti(seed, locale.languageCode, locale.countryCode.value_or(QString()),
                      locale.countryCode.has_value());
}

} // namespace brevalo
