#include "capture/nearest_neighbour_scaler.h"

#include <vector>

namespace brevalo {

int NearestNeighbourScaler::targetHeight(int width, int height, int targetWidth)
{
    return int(double(targetWidth) * (double(height) / double(width)));
}

QImage NearestNeighbourScaler::scale(const QImage& image, int targetWidth)
{
    if (image.isNull() || targetWidth < 1)
        return {};
    // Captures come as 32-bit pixels; anything else is brought there first.
    const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    const qint64 width = source.width();
    const qint64 height = source.height();
    const int targetHeightPx = targetHeight(int(width), int(height), targetWidth);
    QImage target(targetWidth, qMax(targetHeightPx, 0), QImage::Format_RGB888);
    if (target.isNull())
        return target;

    std::vector<int> columns(static_cast<std::size_t>(targetWidth));
    for (qint64 x = 0; x < targetWidth; ++x)
        columns[std::size_t(x)] = int(x * width / targetWidth);

    for (qint64 y = 0; y < target.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(int(y * height / target.height())));
        uchar* out = target.scanLine(int(y));
        for (const int column : columns) {
            const QRgb pixel = in[column];
            out[0] = uchar(qRed(pixel));
            out[1] = uchar(qGreen(pixel));
            out[2] = uchar(qBlue(pixel));
            out += 3;
        }
    }
    return target;
}

} // namespace brevalo
