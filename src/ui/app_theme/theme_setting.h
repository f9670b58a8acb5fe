#pragma once

#include "ui/app_theme/theme_data.h"

#include <QString>

namespace brevalo {

// The program's two themes.
class ThemeSetting {
public:
    static ThemeData lightTheme();
    static ThemeData darkTheme();
    // "ProductSans" where installed; otherwise the system's own sans-serif font, never a serif
    // stand-in.
    static QString fontFamily();
};

} // namespace brevalo
