#pragma once

#include "ui/common/view_services.h"

#include <QObject>

class QQmlEngine;

namespace brevalo {

// Hands the views of one QML engine their services: installed on the engine before the first page is
// loaded, and released with it. QML singletons and page view models find it through their engine, so
// no page reaches a process-wide object.
class ViewContext : public QObject {
    Q_OBJECT

public:
    static void install(QQmlEngine& engine, ViewServices services);
    // Null when the engine has none (a warning names the object that asked).
    static const ViewServices* of(QQmlEngine& engine);
    static const ViewServices* of(const QObject& qmlObject);

private:
    ViewContext(QQmlEngine& engine, ViewServices services);

    ViewServices services_;
};

} // namespace brevalo
