#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <vector>

namespace brevalo {

// What a picture looks like, small enough to keep: the mean of each colour channel over each tile of 4 × 4
// pixels. Two pictures are alike when no tile's mean moved by more than a few levels in any channel, so that
// one digit of small text that changes (a few pixels of a tile or two), or a status that turns from red to a
// green of the same grey, counts as a change, while a video's grain, averaged over a tile, does not.
class FrameThumbnail {
public:
    static constexpr int tileSize = 4;
    // How far a tile's mean may move in a channel, in levels of 256, and still count as unchanged.
    static constexpr int tolerance = 16;

    FrameThumbnail() = default;
    // `ignored`: areas of the picture whose changes do not count (a clock in a corner), in its pixels. Their
    // pixels are left out of the tiles' means; a tile wholly inside them is left out.
    static FrameThumbnail of(const QImage& picture, const QList<QRect>& ignored = {});

    bool isNull() const { return means_.empty(); }
    QSize grid() const { return grid_; }
    // False for a null thumbnail and for pictures of another size.
    bool looksLike(const FrameThumbnail& other) const { return largestDifference(other) <= tolerance; }
    // The largest move of a tile's mean in any channel; above 255 when the two cannot be compared.
    int largestDifference(const FrameThumbnail& other) const;

private:
    QSize grid_;
    // Red, green and blue of each tile, row by row.
    std::vector<quint8> means_;
    // Per tile: whether any of its pixels counts (empty: all of them do).
    std::vector<bool> counted_;
};

} // namespace brevalo
