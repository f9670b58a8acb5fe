#include "ui/app_theme/app_theme_state.h"

#include "ui/common/view_context.h"

#include <QQmlEngine>

namespace brevalo {

AppThemeState::AppThemeState(rx::Stream<AppOptions> options, rx::Stream<bool> systemDark, ThemeData lightTheme,
                             ThemeData darkTheme, QString fontFamily)
    : lightTheme_(std::move(lightTheme)), darkTheme_(std::move(darkTheme)), fontFamily_(std::move(fontFamily))
{
    system_ = systemDark.listen([this](bool dark) {
        systemDark_ = dark;
        update();
    });
    options_ = options.listen([this](const AppOptions& value) {
        themeMode_ = value.themeMode();
        update();
    });
}

AppThemeState::~AppThemeState()
{
    options_.cancel();
    system_.cancel();
}

AppThemeState* AppThemeState::create(QQmlEngine* engine, QJSEngine*)
{
    // Shared with the composition root, which owns it.
    return ViewContext::singleton(*engine, &ViewServices::theme);
}

void AppThemeState::update()
{
    const ThemeMode mode = themeMode_.value_or(ThemeMode::System);
    const bool dark = mode == ThemeMode::Dark || (mode == ThemeMode::System && systemDark_);
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT changed();
}

} // namespace brevalo
