#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>

namespace brevalo::test {

// A picture in which every pixel differs from its neighbours, so any sampling error shows.
inline QImage patternPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, ((x >> 8) * 16 + (y >> 8)) & 0xFF);
    }
    return image;
}

// A desktop of sorts: a backdrop and two windows, so that a preview shows something.
inline QImage desktopPicture()
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient backdrop(0, 0, 1920, 1080);
    backdrop.setColorAt(0, QColor(0x0B, 0x4F, 0x6C));
    backdrop.setColorAt(1, QColor(0x13, 0x98, 0x8A));
    painter.fillRect(picture.rect(), backdrop);
    painter.fillRect(QRect(160, 140, 900, 600), QColor(0xFA, 0xFA, 0xFA));
    painter.fillRect(QRect(160, 140, 900, 48), QColor(0x37, 0x47, 0x4F));
    painter.fillRect(QRect(980, 420, 760, 520), QColor(0xFF, 0xC1, 0x07));
    painter.fillRect(QRect(0, 1030, 1920, 50), QColor(0x26, 0x32, 0x38));
    return picture;
}

// How many sampled pixels of a kept capture are not where the sampling formula puts them: target pixel
// (x, y) takes pixel (⌊x·w/tw⌋, ⌊y·h/th⌋) of the captured area of the source.
inline int pixelsOffTheFormula(const QImage& kept, const QImage& source, QRect area = {})
{
    if (area.isNull())
        area = source.rect();
    int wrong = 0;
    for (int y = 0; y < kept.height(); y += 5) {
        for (int x = 0; x < kept.width(); x += 3) {
            const QRgb expected = source.pixel(area.x() + int(qint64(x) * area.width() / kept.width()),
                                               area.y() + int(qint64(y) * area.height() / kept.height()));
            wrong += kept.pixel(x, y) != expected;
        }
    }
    return wrong;
}

} // namespace brevalo::test
