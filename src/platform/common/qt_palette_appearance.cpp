#include "platform/common/qt_palette_appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace brevalo {
namespace {

bool paletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

QtPaletteAppearance::QtPaletteAppearance() : dark_(paletteIsDark())
{
    // Qt 6.4 tells of a changed system palette by an event to the application object only.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

rx::Stream<bool> QtPaletteAppearance::darkStream()
{
    return dark_.stream().distinct();
}

bool QtPaletteAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        dark_.add(paletteIsDark());
    return QObject::eventFilter(watched, event);
}

} // namespace brevalo
