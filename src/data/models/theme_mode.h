#pragma once

#include <QHashFunctions>
#include <QString>

namespace brevalo {

// Stored by position: 0 system, 1 light, 2 dark.
enum class ThemeMode { System = 0, Light = 1, Dark = 2 };

inline QString recordTextOf(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("ThemeMode.light");
    case ThemeMode::Dark:
        return QStringLiteral("ThemeMode.dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("ThemeMode.system");
}

inline size_t qHash(ThemeMode mode, size_t seed = 0)
{
    return ::qHash(int(mode), seed);
}

} // namespace brevalo
