#pragma once

#include <QImage>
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
