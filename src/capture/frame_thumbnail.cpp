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

} // namespace

FrameThumbnail FrameThumbnail::of(const QImage& picture, const QList<QRect>& ignored)
{
    FrameThumbnail thumbnail;
    if (picture.isNull())
        return thumbnail;
    const QImage pixels =
        picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    // A partial tile at the right or bottom edge counts as one of its own.
    const int columns = (pixels.width() + tileSize - 1) / tileSize;
    const int rows = (pixels.height() + tileSize - 1) / tileSize;
    thumbnail.grid_ = QSize(columns, rows);
    const std::size_t tiles = std::size_t(columns) * std::size_t(rows);
    std::vector<quint32> sums(tiles * 3, 0);
    std::vector<quint16> counts(tiles, 0);
    const std::vector<Spans> left = ignored.isEmpty() ? std::vector<Spans>() : ignoredSpans(ignored, pixels.rect());
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* line = pixels.constScanLine(y);
        const std::size_t rowTile = std::size_t(y / tileSize) * std::size_t(columns);
        quint32* rowSums = sums.data() + rowTile * 3;
        quint16* rowCounts = counts.data() + rowTile;
        // The row's counted spans: all of it, or what lies between the ignored ones.
        int from = 0;
        const Spans* skipped = left.empty() ? nullptr : &left[std::size_t(y)];
        std::size_t next = 0;
        while (from < pixels.width()) {
            int to = pixels.width();
            if (skipped && next < skipped->size())
                to = (*skipped)[next].first;
            for (int x = from; x < to; ++x) {
                const uchar* p = line + x * 3;
                quint32* tile = rowSums + std::size_t(x / tileSize) * 3;
                tile[0] += p[0];
                tile[1] += p[1];
                tile[2] += p[2];
                ++rowCounts[x / tileSize];
            }
            if (!skipped || next >= skipped->size())
                break;
            from = (*skipped)[next].second;
            ++next;
        }
    }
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
