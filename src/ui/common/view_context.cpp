#include "ui/common/view_context.h"

#include "utils/log_categories.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace brevalo {

ViewContext::ViewContext(QQmlEngine& engine, ViewServices services) : QObject(&engine), services_(std::move(services))
{}

void ViewContext::install(QQmlEngine& engine, ViewServices services)
{
    delete engine.findChild<ViewContext*>(QString(), Qt::FindDirectChildrenOnly);
    new ViewContext(engine, std::move(services));
}

const ViewServices* ViewContext::of(QQmlEngine& engine)
{
    const auto* context = engine.findChild<ViewContext*>(QString(), Qt::FindDirectChildrenOnly);
    if (!context) {
        qCWarning(lcUi) << "No view services were installed on the QML engine";
        return nullptr;
    }
    return &context->services_;
}

void ViewContext::keepCppOwnership(QObject* object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

const ViewServices* ViewContext::of(const QObject& qmlObject)
{
    QQmlEngine* engine = qmlEngine(&qmlObject);
    if (!engine) {
        qCWarning(lcUi) << qmlObject.metaObject()->className() << "was not created by a QML engine";
        return nullptr;
    }
    return of(*engine);
}

} // namespace brevalo
