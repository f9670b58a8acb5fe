#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brevalo {

// One style of text: size in logical pixels, weight (100 to 900), line height as a multiple of the size.
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(int size MEMBER size FINAL)
    Q_PROPERTY(int weight MEMBER weight FINAL)
    Q_PROPERTY(double lineHeight MEMBER lineHeight FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)

public:
    int size = 14;
    int weight = 400;
    double lineHeight = 1.2;
    QColor color;

    bool operator==(const TextStyle&) const = default;
};

} // namespace brevalo
