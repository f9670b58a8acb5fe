#include "ui/common/secret_field_accessible.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace brevalo {
namespace {

QAccessibleInterface* secretFieldFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && item->inherits("QQuickTextInput") && item->property("holdsSecret").toBool())
        return new SecretFieldAccessible(item);
    return nullptr;
}

} // namespace

SecretFieldAccessible::SecretFieldAccessible(QQuickItem* item) : QAccessibleObject(item) {}

void SecretFieldAccessible::install()
{
    static const bool installed = [] {
        // The newest factory is asked first.
        QAccessible::installFactory(secretFieldFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QQuickItem* SecretFieldAccessible::item() const
{
    return static_cast<QQuickItem*>(object());
}

QAccessibleInterface* SecretFieldAccessible::parent() const
{
    for (QQuickItem* ancestor = item()->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(ancestor))
            return found;
    return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
}

QAccessibleInterface* SecretFieldAccessible::child(int) const
{
    return nullptr;
}

int SecretFieldAccessible::childCount() const
{
    return 0;
}

int SecretFieldAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QString SecretFieldAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return {};
    // The name set in QML, on the field's Accessible attached object.
    return QQmlProperty(item(), QStringLiteral("Accessible.name"), qmlContext(item())).read().toString();
}

QAccessible::Role SecretFieldAccessible::role() const
{
    return QAccessible::EditableText;
}

QAccessible::State SecretFieldAccessible::state() const
{
    QAccessible::State state;
    state.editable = true;
    state.focusable = true;
    state.focused = item()->hasActiveFocus();
    state.passwordEdit = true;
    state.invisible = !item()->isVisible();
    return state;
}

QRect SecretFieldAccessible::rect() const
{
    if (!item()->window())
        return {};
    const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
    return QRect(item()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QWindow* SecretFieldAccessible::window() const
{
    return item()->window();
}

} // namespace brevalo
