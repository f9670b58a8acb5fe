#include "capture/blank_frame.h"

#include <algorithm>
#include <array>
#include <memory>

namespace brevalo {
namespace {

// Colours are counted in bins of 8 levels a channel (15 bits); a colour and its neighbouring bins make
// the tolerance, so that noise from a video encoder or a dithered gradient still counts as one colour.
constexpr int levelsPerBin = 8;
constexpr int binsPerChannel = 256 / levelsPerBin;
constexpr int binCount = binsPerChannel * binsPerChannel * binsPerChannel;
// Rows and columns beyond these are sampled with a stride.
constexpr int sampledColumns = 1920;
constexpr int sampledRows = 1080;

int binOf(QRgb pixel)
{
    return (qRed(pixel) / levelsPerBin * binsPerChannel + qGreen(pixel) / levelsPerBin) * binsPerChannel +
           qBlue(pixel) / levelsPerBin;
}

} // namespace

double BlankFrame::dominantShare(const QImage& frame)
{
    if (frame.isNull())
        return 1.0;
    const QImage pixels = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
                              ? frame
                              : frame.convertToFormat(QImage::Format_RGB32);
    const int columnStride = std::max(1, pixels.width() / sampledColumns);
    const int rowStride = std::max(1, pixels.height() / sampledRows);
    auto bins = std::make_unique<std::array<quint32, binCount>>();
    bins->fill(0);
    quint64 sampled = 0;
    for (int y = 0; y < pixels.height(); y += rowStride) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); x += columnStride)
            ++(*bins)[binOf(line[x])];
        sampled += (pixels.width() + columnStride - 1) / columnStride;
    }
    const int mode = int(std::max_element(bins->begin(), bins->end()) - bins->begin());
    const int red = mode / (binsPerChannel * binsPerChannel);
    const int green = mode / binsPerChannel % binsPerChannel;
    const int blue = mode % binsPerChannel;
    quint64 near = 0;
    for (int r = std::max(0, red - 1); r <= std::min(binsPerChannel - 1, red + 1); ++r) {
        for (int g = std::max(0, green - 1); g <= std::min(binsPerChannel - 1, green + 1); ++g) {
            for (int b = std::max(0, blue - 1); b <= std::min(binsPerChannel - 1, blue + 1); ++b)
                near += (*bins)[(r * binsPerChannel + g) * binsPerChannel + b];
        }
    }
    return double(near) / double(sampled);
}

bool BlankFrame::isBlank(const QImage& frame)
{
    return dominantShare(frame) >= blankShare;
}

} // namespace brevalo
