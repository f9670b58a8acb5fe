#pragma once

#include <QCoreApplication>
#include <QString>

namespace brevalo {

class UiTexts {
    Q_DECLARE_TR_FUNCTIONS(UiTexts)

public:
    static QString noRouteDefinedFor(const QString& name) { return tr("No route defined for ") + name; }

    // The sign-in fields' hints: a sample address, and twelve bullets.
    static QString emailHint() { return tr("name@example.com"); }
    static QString passwordHint() { return QString(12, QChar(0x2022)); }

    // Names of controls that show no text, for screen readers.
    static QString showPassword() { return tr("Show password"); }
    static QString hidePassword() { return tr("Hide password"); }
    static QString busy() { return tr("Please wait"); }
};

} // namespace brevalo
