#pragma once

#include <QString>

namespace brevalo {

// The deprecated language and region subtags of the IANA language-subtag registry with their preferred
// values, so that a locale is always written in its current form ("iw" as "he", "DD" as "DE").
class LanguageSubtagRegistry {
public:
    static QString preferredLanguage(const QString& code);
    static QString preferredRegion(const QString& code);
};

} // namespace brevalo
