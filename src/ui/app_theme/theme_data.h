#pragma once

#include "ui/app_theme/text_style.h"

#include <QColor>

#include <optional>

namespace brevalo {

// One theme. An absent colour leaves the toolkit's own.
struct ThemeData {
    bool dark = false;
    QColor primaryColor;
    std::optional<QColor> backgroundColor;
    QColor accentColor;
    QColor dividerColor;
    QColor focusColor;
    // A label on the focus colour: white reads poorly on its grey in both themes.
    QColor onFocusColor;
    QColor hintColor;
    // The dim over the page behind an open drawer.
    QColor scrimColor;
    // Drawn faintly over a button for its pressed, focused and hovered states.
    QColor stateLayerColor;
    std::optional<QColor> toggleActiveColor;
    // The floating action button: white on its own, without elevation, in the light theme.
    std::optional<QColor> floatingButtonForeground;
    std::optional<int> floatingButtonElevation;

    TextStyle headline1, headline2, headline3, headline4, headline5, headline6;
    TextStyle subtitle1, subtitle2, body1, body2, caption;
};

} // namespace brevalo
