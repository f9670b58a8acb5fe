#include "platform/common/qt_displays.h"

#include <QGuiApplication>
#include <QScreen>

namespace brevalo {

QList<DisplayInfo> connectedDisplays()
{
    QList<DisplayInfo> displays;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        displays << DisplayInfo{
            {screen->name(), screen->manufacturer(), screen->model(), screen->serialNumber()},
            QRect(logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))),
            screen == primary};
    }
    return displays;
}

} // namespace brevalo
