#pragma once

#include "data/models/app_options.h"
#include "ui/app_theme/colors.h"
#include "ui/app_theme/theme_data.h"
#include "utils/streams/stream.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace brevalo {

// The theme the views draw with: the light or the dark one, chosen by the stored theme mode, or by the
// system's appearance while the mode is "system" (and before any options arrived).
class AppThemeState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT FINAL)
    Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY changed FINAL)
    // Undefined where the theme keeps the toolkit's own colour, which resets the control's attached value.
    Q_PROPERTY(QVariant backgroundColor READ backgroundColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor focusColor READ focusColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor onFocusColor READ onFocusColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor hintColor READ hintColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor scrimColor READ scrimColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor stateLayerColor READ stateLayerColor NOTIFY changed FINAL)
    Q_PROPERTY(QColor errorColor READ errorColor CONSTANT FINAL)
    Q_PROPERTY(QColor successColor READ successColor CONSTANT FINAL)
    Q_PROPERTY(QColor warningColor READ warningColor CONSTANT FINAL)
    Q_PROPERTY(QColor dangerColor READ dangerColor CONSTANT FINAL)
    Q_PROPERTY(QColor onFillColor READ onFillColor CONSTANT FINAL)
    Q_PROPERTY(QVariant toggleActiveColor READ toggleActiveColor NOTIFY changed FINAL)
    Q_PROPERTY(QVariant floatingButtonForeground READ floatingButtonForeground NOTIFY changed FINAL)
    Q_PROPERTY(QVariant floatingButtonElevation READ floatingButtonElevation NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle headline1 READ headline1 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle headline2 READ headline2 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle headline3 READ headline3 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle headline4 READ headline4 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle headline5 READ headline5 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle headline6 READ headline6 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle subtitle1 READ subtitle1 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle subtitle2 READ subtitle2 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle body1 READ body1 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle body2 READ body2 NOTIFY changed FINAL)
    Q_PROPERTY(brevalo::TextStyle caption READ caption NOTIFY changed FINAL)

public:
    AppThemeState(rx::Stream<AppOptions> options, rx::Stream<bool> systemDark, ThemeData lightTheme,
                  ThemeData darkTheme, QString fontFamily);
    ~AppThemeState() override;

    // The engine's theme, from its view services.
    static AppThemeState* create(QQmlEngine* engine, QJSEngine*);

    bool dark() const { return current().dark; }
    QString fontFamily() const { return fontFamily_; }
    QColor primaryColor() const { return current().primaryColor; }
    QVariant backgroundColor() const { return optional(current().backgroundColor); }
    QColor accentColor() const { return current().accentColor; }
    QColor dividerColor() const { return current().dividerColor; }
    QColor focusColor() const { return current().focusColor; }
    QColor onFocusColor() const { return current().onFocusColor; }
    QColor hintColor() const { return current().hintColor; }
    QColor scrimColor() const { return current().scrimColor; }
    QColor stateLayerColor() const { return current().stateLayerColor; }
    QColor errorColor() const { return QColor::fromRgba(Colors::errorColor); }
    QColor successColor() const { return QColor::fromRgba(Colors::successColor); }
    QColor warningColor() const { return QColor::fromRgba(Colors::warningColor); }
    QColor dangerColor() const { return QColor::fromRgba(Colors::dangerColor); }
    QColor onFillColor() const { return QColor::fromRgba(Colors::onFillColor); }
    QVariant toggleActiveColor() const { return optional(current().toggleActiveColor); }
    QVariant floatingButtonForeground() const { return optional(current().floatingButtonForeground); }
    QVariant floatingButtonElevation() const { return optional(current().floatingButtonElevation); }
    TextStyle headline1() const { return current().headline1; }
    TextStyle headline2() const { return current().headline2; }
    TextStyle headline3() const { return current().headline3; }
    TextStyle headline4() const { return current().headline4; }
    TextStyle headline5() const { return current().headline5; }
    TextStyle headline6() const { return current().headline6; }
    TextStyle subtitle1() const { return current().subtitle1; }
    TextStyle subtitle2() const { return current().subtitle2; }
    TextStyle body1() const { return current().body1; }
    TextStyle body2() const { return current().body2; }
    TextStyle caption() const { return current().caption; }

Q_SIGNALS:
    void changed();

private:
    const ThemeData& current() const { return dark_ ? darkTheme_ : lightTheme_; }
    void update();
    template <class T> static QVariant optional(const std::optional<T>& value)
    {
        return value ? QVariant::fromValue(*value) : QVariant();
    }

    ThemeData lightTheme_;
    ThemeData darkTheme_;
    QString fontFamily_;
    std::optional<ThemeMode> themeMode_;
    bool systemDark_ = false;
    bool dark_ = false;
    rx::Subscription options_;
    rx::Subscription system_;
};

} // namespace brevalo
