#pragma once

#include "ui/common/view_services.h"

#include <QObject>

#include <memory>

class QQmlEngine;

namespace brevalo {

// Hands the views of one QML engine their services: installed on the engine before the first page is
// loaded, and released with it. QML singletons and the pages' state holders find it through their engine,
// so no page reaches a process-wide object.
class ViewContext : public QObject {
    Q_OBJECT

public:
    static void install(QQmlEngine& engine, ViewServices services);
    // Null when the engine has none (a warning names the object that asked).
    static const ViewServices* of(QQmlEngine& engine);
    static const ViewServices* of(const QObject& qmlObject);

    // The engine's instance of a QML singleton that the composition root owns (a member of the view
    // services); null, with a warning, when the engine has no services.
    template <class T> static T* singleton(QQmlEngine& engine, std::shared_ptr<T> ViewServices::*member)
    {
        const ViewServices* services = of(engine);
        if (!services)
            return nullptr;
        T* instance = (services->*member).get();
        keepCppOwnership(instance);
        return instance;
    }

private:
    ViewContext(QQmlEngine& engine, ViewServices services);
    // The engine must not delete what it did not create.
    static void keepCppOwnership(QObject* object);

    ViewServices services_;
};

} // namespace brevalo
