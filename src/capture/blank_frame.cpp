#include "capture/blank_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace brevalo {
namespace {

// Colours are counted in bins of 8 levels a channel (15 bits) to find the main one.
constexpr int levelsPerBin = 8;
constexpr int binsPerChannel = 256 / levelsPerBin;
// About this many pixels are sampled for the main colour, evenly spread; one colour that fills nearly the
// whole frame is found whatever the stride.
constexpr qint64 colourSamples = 262144;

// The two pixel layouts frames come in: the scaler's (RGB888) and the grab's (32 bits, QRgb).
struct Rgb888 {
    static constexpr int bytes = 3;
    // Where each channel sits in a pixel's bytes; -1 for none.
    static constexpr int offsets[4] = {0, 1, 2, -1};
    static int red(const uchar* p) { return p[0]; }
    static int green(const uchar* p) { return p[1]; }
    static int blue(const uchar* p) { return p[2]; }
};
struct Rgb32 {
    static constexpr int bytes = 4;
    // QRgb in memory on a little-endian machine: blue, green, red, alpha.
    static constexpr int offsets[4] = {2, 1, 0, 3};
    static int red(const uchar* p) { return qRed(*reinterpret_cast<const QRgb*>(p)); }
    static int green(const uchar* p) { return qGreen(*reinterpret_cast<const QRgb*>(p)); }
    static int blue(const uchar* p) { return qBlue(*reinterpret_cast<const QRgb*>(p)); }
};

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

template <class Layout> int binOf(const uchar* p)
{
    return (Layout::red(p) / levelsPerBin * binsPerChannel + Layout::green(p) / levelsPerBin) * binsPerChannel +
           Layout::blue(p) / levelsPerBin;
}

// The most common colour of a sample of the frame (`leftOut` aside): the mean of the samples in the fullest
// bin.
template <class Layout> Colour mainColour(const QImage& frame, const QRect& leftOut)
{
    const int width = frame.width();
    const int height = frame.height();
    const qint64 pixels = qint64(width) * height;
    const int stride = std::max(1, int(std::ceil(std::sqrt(double(pixels) / double(colourSamples)))));
    const QRect skipped = leftOut.intersected(frame.rect());
    // Each sampled row as the samples left and right of the part left out: [0, end) and [resume, width).
    const auto sampledRow = [&](int y, auto&& sample) {
        const uchar* line = frame.constScanLine(y);
        const bool skipping = !skipped.isEmpty() && y >= skipped.top() && y <= skipped.bottom();
        const int end = skipping ? skipped.left() : width;
        const int resume = skipping ? skipped.right() + 1 : width;
        int x = 0;
        for (; x < end; x += stride)
            sample(line + qsizetype(x) * Layout::bytes);
        for (x = std::max(x, resume + (stride - (resume % stride)) % stride); x < width; x += stride)
            sample(line + qsizetype(x) * Layout::bytes);
    };
    std::vector<quint32> bins(std::size_t(binsPerChannel) * binsPerChannel * binsPerChannel, 0);
    for (int y = 0; y < height; y += stride)
        sampledRow(y, [&](const uchar* p) { ++bins[std::size_t(binOf<Layout>(p))]; });
    const int mode = int(std::max_element(bins.begin(), bins.end()) - bins.begin());
    qint64 sums[3] = {};
    qint64 count = 0;
    for (int y = 0; y < height; y += stride) {
        sampledRow(y, [&](const uchar* p) {
            if (binOf<Layout>(p) != mode)
                return;
            sums[0] += Layout::red(p);
            sums[1] += Layout::green(p);
            sums[2] += Layout::blue(p);
            ++count;
        });
    }
    if (count == 0)
        return {};
    return {int(sums[0] / count), int(sums[1] / count), int(sums[2] / count)};
}

// The pixels that are not the main colour, in raster order, up to `limit` (one more means "more").
template <class Layout>
std::vector<QPoint> otherPixels(const QImage& frame, Colour main, std::size_t limit, const QRect& leftOut)
{
    std::vector<QPoint> found;
    found.reserve(std::min<std::size_t>(limit + 1, 1 << 16));
    const QRect skipped = leftOut.intersected(frame.rect());
    // A row's bytes against the main colour's, byte by byte, first: nearly every row of a blank frame is all
    // of it, and this form of the loop is one the compiler turns into vector compares.
    const std::size_t rowBytes = std::size_t(frame.width()) * Layout::bytes;
    std::vector<uchar> low(rowBytes, 0);
    std::vector<uchar> high(rowBytes, 255);
    const int levels[3] = {main.red, main.green, main.blue};
    for (std::size_t i = 0; i < rowBytes; ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            if (Layout::offsets[channel] == int(i % Layout::bytes)) {
                low[i] = uchar(std::max(0, levels[channel] - BlankFrame::tolerance));
                high[i] = uchar(std::min(255, levels[channel] + BlankFrame::tolerance));
            }
        }
    }
    const int width = frame.width();
    const int height = frame.height();
    for (int y = 0; y < height; ++y) {
        const uchar* line = frame.constScanLine(y);
        const bool skipping = !skipped.isEmpty() && y >= skipped.top() && y <= skipped.bottom();
        if (!skipping) {
            unsigned outside = 0;
            for (std::size_t i = 0; i < rowBytes; ++i)
                outside |= unsigned(line[i] < low[i]) | unsigned(line[i] > high[i]);
            if (outside == 0)
                continue;
        }
        const uchar* p = line;
        for (int x = 0; x < width; ++x, p += Layout::bytes) {
            if (skipping && x == skipped.left()) {
                x = skipped.right();
                p = line + x * Layout::bytes;
                continue;
            }
            const int distance = std::max({std::abs(Layout::red(p) - main.red), std::abs(Layout::green(p) - main.green),
                                           std::abs(Layout::blue(p) - main.blue)});
            if (distance <= BlankFrame::tolerance)
                continue;
            found.emplace_back(x, y);
            if (found.size() > limit)
                return found;
        }
    }
    return found;
}

int findRoot(std::vector<int>& parent, int i)
{
    while (parent[std::size_t(i)] != i) {
        parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
        i = parent[std::size_t(i)];
    }
    return i;
}

void join(std::vector<int>& parent, int a, int b)
{
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    if (a != b)
        parent[std::size_t(std::max(a, b))] = std::min(a, b);
}

struct Mark {
    int pixels = 0;
    QRect bounds;
};

// The marks the pixels form: pixels that touch (also at a corner) are one mark.
std::vector<Mark> marksOf(const std::vector<QPoint>& pixels)
{
    std::vector<int> parent(pixels.size());
    std::iota(parent.begin(), parent.end(), 0);
    // The previous row's pixels are [previousStart, rowStart); a cursor walks them along the row.
    std::size_t previousStart = 0;
    std::size_t rowStart = 0;
    std::size_t above = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const QPoint& p = pixels[i];
        if (i == 0 || pixels[i - 1].y() != p.y()) {
            const bool adjacentRow = i > 0 && pixels[i - 1].y() == p.y() - 1;
            previousStart = adjacentRow ? rowStart : i;
            rowStart = i;
            above = previousStart;
        }
        if (i > rowStart && pixels[i - 1].x() == p.x() - 1)
            join(parent, int(i), int(i - 1));
        while (above < rowStart && pixels[above].x() < p.x() - 1)
            ++above;
        for (std::size_t j = above; j < rowStart && pixels[j].x() <= p.x() + 1; ++j)
            join(parent, int(i), int(j));
    }
    std::vector<Mark> marks;
    std::vector<int> markOf(pixels.size(), -1);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int root = findRoot(parent, int(i));
        if (markOf[std::size_t(root)] < 0) {
            markOf[std::size_t(root)] = int(marks.size());
            marks.push_back({0, QRect(pixels[i], pixels[i])});
        }
        Mark& mark = marks[std::size_t(markOf[std::size_t(root)])];
        ++mark.pixels;
        mark.bounds |= QRect(pixels[i], QSize(1, 1));
    }
    return marks;
}

template <class Layout> BlankFrame::Judgement judgeLayout(const QImage& frame, const QRect& leftOut)
{
    BlankFrame::Judgement judgement;
    // A pointer's mark and the strays at their largest; a small frame allows a hundredth of itself at most.
    const qint64 pixels = qint64(frame.width()) * frame.height();
    const std::size_t limit = std::size_t(std::min<qint64>(
        qint64(BlankFrame::pointerExtent) * BlankFrame::pointerExtent + BlankFrame::maxStrays * BlankFrame::strayPixels,
        std::max<qint64>(pixels / 100, BlankFrame::maxStrays * BlankFrame::strayPixels)));
    const std::vector<QPoint> others = otherPixels<Layout>(frame, mainColour<Layout>(frame, leftOut), limit, leftOut);
    judgement.others = qint64(others.size());
    if (others.size() > limit) {
        judgement.blank = false;
        return judgement;
    }
    int largestPixels = 0;
    for (const Mark& mark : marksOf(others)) {
        if (mark.pixels <= BlankFrame::strayPixels) {
            ++judgement.strays;
            continue;
        }
        ++judgement.marks;
        if (mark.pixels > largestPixels) {
            largestPixels = mark.pixels;
            judgement.largest = mark.bounds;
        }
    }
    judgement.blank = judgement.strays <= BlankFrame::maxStrays && judgement.marks <= 1 &&
                      judgement.largest.width() <= BlankFrame::pointerExtent &&
                      judgement.largest.height() <= BlankFrame::pointerExtent;
    return judgement;
}

} // namespace

BlankFrame::Judgement BlankFrame::judge(const QImage& frame, const QRect& leftOut)
{
    if (frame.isNull())
        return {};
    switch (frame.format()) {
    case QImage::Format_RGB888:
        return judgeLayout<Rgb888>(frame, leftOut);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return judgeLayout<Rgb32>(frame, leftOut);
    default:
        return judgeLayout<Rgb32>(frame.convertToFormat(QImage::Format_RGB32), leftOut);
    }
}

} // namespace brevalo
