#pragma once

#include <QCoreApplication>
#include <QString>

namespace brevalo {

class UiTexts {
    Q_DECLARE_TR_FUNCTIONS(UiTexts)

public:
    static QString noRouteDefinedFor(const QString& name) { return tr("No route defined for ") + name; }
};

} // namespace brevalo
