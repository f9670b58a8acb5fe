#include "ui/app_theme/theme_setting.h"

#include "ui/app_theme/colors.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace brevalo {
namespace {

const QString productSans = QStringLiteral("ProductSans");

TextStyle style(int size, int weight, double lineHeight, QColor color)
{
    return TextStyle{size, weight, lineHeight, std::move(color)};
}

// The same sizes in both themes; `main` colours the accented headlines, `second` the others.
void setTextStyles(ThemeData& theme, const QColor& main, const QColor& second, const QColor& caption)
{
    theme.headline1 = style(26, 300, 1.4, second);
    theme.headline2 = style(24, 700, 1.4, main);
    theme.headline3 = style(22, 700, 1.3, second);
    theme.headline4 = style(20, 700, 1.3, second);
    theme.headline5 = style(22, 400, 1.3, second);
    theme.headline6 = style(17, 700, 1.3, main);
    theme.subtitle1 = style(18, 500, 1.3, second);
    theme.subtitle2 = style(17, 500, 1.3, second);
    theme.body1 = style(15, 400, 1.3, second);
    theme.body2 = style(14, 400, 1.2, second);
    theme.caption = style(13, 300, 1.2, caption);
}

} // namespace

ThemeData ThemeSetting::lightTheme()
{
    ThemeData theme;
    theme.dark = false;
    theme.primaryColor = QColor::fromRgba(0xFFFFFFFF);
    theme.accentColor = Colors::withOpacity(Colors::mainColor);
    theme.dividerColor = Colors::withOpacity(Colors::accentColor, 0.1);
    theme.focusColor = Colors::withOpacity(Colors::accentColor);
    theme.onFocusColor = Colors::withOpacity(Colors::secondColor);
    theme.hintColor = Colors::withOpacity(Colors::secondColor);
    theme.scrimColor = QColor::fromRgba(0x99303030);
    theme.stateLayerColor = QColor::fromRgba(0xFF000000);
    theme.floatingButtonForeground = QColor::fromRgba(0xFFFFFFFF);
    theme.floatingButtonElevation = 0;
    setTextStyles(theme, Colors::withOpacity(Colors::mainColor), Colors::withOpacity(Colors::secondColor),
                  Colors::withOpacity(Colors::accentColor));
    return theme;
}

ThemeData ThemeSetting::darkTheme()
{
    ThemeData theme;
    theme.dark = true;
    theme.primaryColor = QColor::fromRgba(0xFF252525);
    theme.backgroundColor = QColor::fromRgba(0xFF2C2C2C);
    theme.accentColor = Colors::withOpacity(Colors::mainDarkColor);
    theme.dividerColor = Colors::withOpacity(Colors::accentColor, 0.1);
    theme.focusColor = Colors::withOpacity(Colors::accentDarkColor);
    theme.onFocusColor = theme.primaryColor;
    theme.hintColor = Colors::withOpacity(Colors::secondDarkColor);
    // Darker than the page: the toolkit's light grey would wash the dark page out.
    theme.scrimColor = QColor::fromRgba(0xB3000000);
    theme.stateLayerColor = QColor::fromRgba(0xFFFFFFFF);
    theme.toggleActiveColor = Colors::withOpacity(Colors::mainDarkColor);
    setTextStyles(theme, Colors::withOpacity(Colors::mainDarkColor), Colors::withOpacity(Colors::secondDarkColor),
                  Colors::withOpacity(Colors::secondDarkColor, 0.6));
    return theme;
}

QString ThemeSetting::fontFamily()
{
    if (QFontDatabase::hasFamily(productSans))
        return productSans;
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(QStringLiteral("sans-serif"));
    return QFontInfo(font).family();
}

} // namespace brevalo
