#pragma once

#include <QColor>

namespace brevalo {

// The program's colour set.
class Colors {
public:
    static constexpr QRgb mainColor = 0xFF13988A;
    static constexpr QRgb secondColor = 0xFF043832;
    static constexpr QRgb accentColor = 0xFF8C98A8;
    static constexpr QRgb mainDarkColor = 0xFF13988A;
    static constexpr QRgb secondDarkColor = 0xFFCCCCDD;
    static constexpr QRgb accentDarkColor = 0xFF9999AA;
    // The error bar's and the field errors' red, the same in both themes.
    static constexpr QRgb errorColor = 0xFFE53935;
    // The capture's signals, the same in both themes: done (an upload, Resume), waiting (Pause), failed
    // or ended (a failed upload, Stop). Labels on these and on the accent fill are white.
    static constexpr QRgb successColor = 0xFF4CAF50;
    static constexpr QRgb warningColor = 0xFFFFC107;
    static constexpr QRgb dangerColor = 0xFFF44336;
    static constexpr QRgb onFillColor = 0xFFFFFFFF;

    // The colour at an opacity from 0 to 1, rounded to the nearest alpha step (10 % of 0xFF is 0x1A).
    static QColor withOpacity(QRgb color, double opacity = 1.0)
    {
        return QColor::fromRgba(qRgba(qRed(color), qGreen(color), qBlue(color), qRound(opacity * 255)));
    }
};

} // namespace brevalo
