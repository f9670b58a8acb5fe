#pragma once

#include <QAccessibleObject>

class QQuickItem;

namespace brevalo {

// What assistive technologies see of a field that holds a secret (a QML text field that declares
// `readonly property bool holdsSecret: true`): its name, its role and whether it has the focus, never
// its text. Qt's own interface for text fields hands out the real text of a password field, hidden or
// not, and so does the accessibility bus to every program of the session.
class SecretFieldAccessible : public QAccessibleObject {
public:
    explicit SecretFieldAccessible(QQuickItem* item);

    // Puts this interface in front of Qt's for every secret field; once per process.
    static void install();

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QWindow* window() const override;

private:
    QQuickItem* item() const;
};

} // namespace brevalo
