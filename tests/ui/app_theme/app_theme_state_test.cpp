#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/colors.h"
#include "ui/app_theme/theme_setting.h"
#include "utils/streams/subject.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace brevalo {
namespace {

AppOptions options(ThemeMode mode)
{
    return AppOptions::of(mode, Locale{QStringLiteral("system"), std::nullopt});
}

class AppThemeStateTest : public testing::Test {
protected:
    rx::PublishSubject<AppOptions> stored;
    rx::BehaviorSubject<bool> systemDark{false};
    AppThemeState theme{stored.stream(), systemDark.stream(), ThemeSetting::lightTheme(), ThemeSetting::darkTheme(),
                        QStringLiteral("Sans")};
};

TEST_F(AppThemeStateTest, TheModeOrTheSystemChoosesTheTheme)
{
    QSignalSpy changes(&theme, &AppThemeState::changed);
    // No options yet: the system decides.
    EXPECT_FALSE(theme.dark());
    systemDark.add(true);
    EXPECT_TRUE(theme.dark());

    stored.add(options(ThemeMode::Light));
    EXPECT_FALSE(theme.dark());
    systemDark.add(false);
    systemDark.add(true);
    EXPECT_FALSE(theme.dark()) << "a fixed mode ignores the system";

    stored.add(options(ThemeMode::System));
    EXPECT_TRUE(theme.dark());
    stored.add(options(ThemeMode::Dark));
    systemDark.add(false);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(changes.count(), 3) << "only real switches notify";
}

TEST_F(AppThemeStateTest, TheThemesCarryTheirColoursAndStyles)
{
    EXPECT_EQ(theme.primaryColor(), QColor::fromRgba(0xFFFFFFFF));
    EXPECT_FALSE(theme.backgroundColor().isValid()) << "the toolkit's light background";
    EXPECT_EQ(theme.dividerColor().rgba(), 0x1A8C98A8u);
    EXPECT_EQ(theme.headline2().color.rgba(), Colors::mainColor);
    EXPECT_EQ(theme.caption().color.rgba(), Colors::accentColor);
    EXPECT_EQ(theme.floatingButtonElevation(), QVariant(0));

    stored.add(options(ThemeMode::Dark));
    EXPECT_EQ(theme.primaryColor().rgba(), 0xFF252525u);
    EXPECT_EQ(theme.backgroundColor().value<QColor>().rgba(), 0xFF2C2C2Cu);
    EXPECT_EQ(theme.focusColor().rgba(), Colors::accentDarkColor);
    EXPECT_EQ(theme.toggleActiveColor().value<QColor>().rgba(), Colors::mainDarkColor);
    EXPECT_EQ(theme.caption().color.rgba(), 0x99CCCCDDu);
    const TextStyle headline1 = theme.headline1();
    EXPECT_EQ(headline1.size, 26);
    EXPECT_EQ(headline1.weight, 300);
    EXPECT_DOUBLE_EQ(headline1.lineHeight, 1.4);
    EXPECT_EQ(headline1.color.rgba(), Colors::secondDarkColor);
}

} // namespace
} // namespace brevalo
