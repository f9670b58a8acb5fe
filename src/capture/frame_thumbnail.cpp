#include "capture/frame_thumbnail.h"

#include <algorithm>
#include <cstdlib>

namespace brevalo {
namespace {

constexpr int incomparable = 256;

// The columns of one row that are left out, as sorted, disjoint [begin, end) spans.
using Spans = std::vector<std::pair<int, int>>;

std::vector<Spans> ignoredSpans(const QList<QRect>& ignored, const QRect& bounds)
{
    std::vector<Spans> rows(std::size_t(bounds.height()));
    for (const QRect& area : ignored) {
        const QRect inside = area.intersected(bounds);
        for (int y = inside.top(); y <= inside.bottom() && !inside.isEmpty(); ++y)
            rows[std::size_t(y)].emplace_back(inside.left(), inside.right() + 1);
    }
    for (Spans& spans : rows) {
        std::sort(spans.begin(), spans.end());
        Spans merged;
        for (const auto& span : spans) {
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        spans = std::move(merged);
    }
    return rows;
}

// The two pixel layouts pictures come in, by where red, green and blue sit in a pixel's bytes: the scaler's
// (RGB888) and the grab's (32 bits, QRgb in memory on a little-endian machine).
struct Rgb888 {
    static constexpr int bytes = 3;
    static constexpr int red = 0;
    static constexpr int green = 1;
    static constexpr int blue = 2;
};
struct Rgb32 {
    static constexpr int bytes = 4;
    static constexpr int red = 2;
    static constexpr int green = 1;
    static constexpr int blue = 0;
};

// Adds the pixels [from, to) of a row to its tiles' sums and counts, a tile's share at a time.
template <class Layout> void addSpan(const uchar* line, int from, int to, quint32* rowSums, quint16* rowCounts)
{
    for (int x = from; x < to;) {
        const int tile = x / FrameThumbnail::tileSize;
        const int end = std::min(to, (tile + 1) * FrameThumbnail::tileSize);
        quint32 red = 0;
        quint32 green = 0;
        quint32 blue = 0;
        for (const uchar* p = line + x * Layout::bytes; p < line + end * Layout::bytes; p += Layout::bytes) {
            red += p[Layout::red];
            green += p[Layout::green];
            blue += p[Layout::blue];
        }
        quint32* sum = rowSums + std::size_t(tile) * 3;
        sum[0] += red;
        sum[1] += green;
        sum[2] += blue;
        rowCounts[tile] = quint16(rowCounts[tile] + (end - x));
        x = end;
    }
}

template <class Layout>
void sumTiles(const QImage& pixels, const std::vector<Spans>& left, int columns, std::vector<quint32>& sums,
              std::vector<quint16>& counts)
{
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* line = pixels.constScanLine(y);
        const std::size_t rowTile = std::size_t(y / FrameThumbnail::tileSize) * std::size_t(columns);
        quint32* rowSums = sums.data() + rowTile * 3;
        quint16* rowCounts = counts.data() + rowTile;
        // The row's counted spans: all of it, or what lies between the ignored ones.
        int from = 0;
        if (!left.empty()) {
            for (const auto& [begin, end] : left[std::size_t(y)]) {
                addSpan<Layout>(line, from, begin, rowSums, rowCounts);
                from = end;
            }
        }
        addSpan<Layout>(line, from, pixels.width(), rowSums, rowCounts);
    }
}

} // namespace

FrameThumbnail FrameThumbnail::of(const QImage& picture, const QList<QRect>& ignored)
{
    FrameThumbnail thumbnail;
    if (picture.isNull())
        return thumbnail;
    const bool direct = picture.format() == QImage::Format_RGB888 || picture.format() == QImage::Format_RGB32 ||
                        picture.format() == QImage::Format_ARGB32;
    const QImage pixels = direct ? picture : picture.convertToFormat(QImage::Format_RGB888);
    // A partial tile at the right or bottom edge counts as one of its own.
    const int columns = (pixels.width() + tileSize - 1) / tileSize;
    const int rows = (pixels.height() + tileSize - 1) / tileSize;
    thumbnail.grid_ = QSize(columns, rows);
    const std::size_t tiles = std::size_t(columns) * std::size_t(rows);
    std::vector<quint32> sums(tiles * 3, 0);
    std::vector<quint16> counts(tiles, 0);
    const std::vector<Spans> left = ignored.isEmpty() ? std::vector<Spans>() : ignoredSpans(ignored, pixels.rect());
    if (pixels.format() == QImage::Format_RGB888)
        sumTiles<Rgb888>(pixels, left, columns, sums, counts);
    else
        sumTiles<Rgb32>(pixels, left, columns, sums, counts);
    thumbnail.means_.resize(tiles * 3);
    if (!left.empty())
        thumbnail.counted_.resize(tiles);
    for (std::size_t tile = 0; tile < tiles; ++tile) {
        const quint32 count = counts[tile];
        if (!left.empty())
            thumbnail.counted_[tile] = count > 0;
        for (int channel = 0; channel < 3; ++channel)
            thumbnail.means_[tile * 3 + std::size_t(channel)] =
                count ? quint8((sums[tile * 3 + std::size_t(channel)] + count / 2) / count) : 0;
    }
    return thumbnail;
}

int FrameThumbnail::largestDifference(const FrameThumbnail& other) const
{
    if (isNull() || grid_ != other.grid_ || counted_.size() != other.counted_.size())
        return incomparable;
    int largest = 0;
    for (std::size_t tile = 0; tile * 3 < means_.size(); ++tile) {
        if (!counted_.empty() && !(counted_[tile] && other.counted_[tile]))
            continue;
        for (std::size_t channel = 0; channel < 3; ++channel)
            largest =
                std::max(largest, std::abs(int(means_[tile * 3 + channel]) - int(other.means_[tile * 3 + channel])));
    }
    return largest;
}

} // namespace brevalo
