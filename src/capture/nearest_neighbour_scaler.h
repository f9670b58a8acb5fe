#pragma once

#include <QImage>

namespace brevalo {

// Shrinks a capture to a width. Target pixel (x, y) takes source pixel (⌊x·w/tw⌋, ⌊y·h/th⌋), and the
// height is tw·(h/w) truncated. QImage::scaled samples pixel centres instead, which picks other pixels
// at every ratio but 2:1. The result has no alpha (RGB888), which is also what the PNG stores.
class NearestNeighbourScaler {
public:
    static int targetHeight(int width, int height, int targetWidth);
    // The image at targetWidth; a null image for a null source or a target width below 1.
    static QImage scale(const QImage& source, int targetWidth);
};

} // namespace brevalo
