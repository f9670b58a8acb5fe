#include "platform/common/qt_displays.h"

#include <QGuiApplication>
#include <QScreen>

namespace brevalo {

QRect nativeArea(const QScreen* screen)
{
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    return QRect(logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

QList<DisplayInfo> connectedDisplays()
{
    QList<DisplayInfo> displays;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
        displays << DisplayInfo{{screen->name(), screen->manufacturer(), screen->model(), screen->serialNumber()},
                                nativeArea(screen),
                                screen == primary};
    return displays;
}

QScreen* screenNamed(const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    for (QScreen* candidate : QGuiApplication::screens())
        if (!name.isEmpty() && candidate->name() == name)
            screen = candidate;
    return screen;
}

} // namespace brevalo
