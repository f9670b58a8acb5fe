#include "capture/nearest_neighbour_scaler.h"

#include "capture/spread_work.h"

#include <algorithm>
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

    // In slices of rows on every core: the loop waits on memory (a 4K grab is 33 MB), which one core alone
    // cannot keep busy.
    const qint64 rows = target.height();
    const int slices = int(std::clamp<qint64>(rows / 64, 1, SpreadWork::threads()));
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    SpreadWork::run(slices, slices, [&](int slice) {
        const qint64 end = rows * (slice + 1) / slices;
        for (qint64 y = rows * slice / slices; y < end; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(sourceBits + sourceStride * (y * height / rows));
            // The next row asked of memory while this one is read: a grab comes from the X server past the
            // caches, and the processor's own prefetching stops at every page (a 4K row is four of them).
            if (y + 1 < end) {
                const uchar* next = sourceBits + sourceStride * ((y + 1) * height / rows);
                for (qsizetype at = 0; at < width * 4; at += 64)
                    __builtin_prefetch(next + at);
            }
            uchar* out = targetBits + targetStride * y;
            for (const int column : columns) {
                const QRgb pixel = in[column];
                out[0] = uchar(qRed(pixel));
                out[1] = uchar(qGreen(pixel));
                out[2] = uchar(qBlue(pixel));
                out += 3;
            }
        }
    });
    return target;
}

} // namespace brevalo
