#pragma once

#include "platform/system_appearance.h"
#include "utils/streams/subject.h"

#include <QObject>

namespace brevalo {

// Reads the system's brightness from the palette the platform theme hands Qt: a dark window colour
// means a dark appearance. Platform themes that follow the system (macOS, the Windows dark mode,
// GNOME and KDE) change the palette when the user switches.
class QtPaletteAppearance : public QObject, public SystemAppearance {
    Q_OBJECT

public:
    QtPaletteAppearance();

    rx::Stream<bool> darkStream() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rx::BehaviorSubject<bool> dark_;
};

} // namespace brevalo
