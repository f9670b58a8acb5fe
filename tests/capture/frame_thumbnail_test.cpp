#include "capture/frame_thumbnail.h"
#include "capture/nearest_neighbour_scaler.h"
#include "support/frame_table.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace brevalo {
namespace {

QImage scaledTo(const QImage& image, int width)
{
    return width == image.width() ? image : NearestNeighbourScaler::scale(image, width);
}

int difference(const QImage& a, const QImage& b, const QList<QRect>& ignored = {})
{
    return FrameThumbnail::of(a, ignored).largestDifference(FrameThumbnail::of(b, ignored));
}

// Every edit of every page of the table is a change at the sign's full width; two frames of a video of the
// page are not, at full width or scaled down.
TEST(FrameThumbnailTest, EditsAreChangesAndAVideosNoiseIsNot)
{
    for (const test::TablePage& page : test::contentPages()) {
        SCOPED_TRACE(page.name.toStdString());
        EXPECT_EQ(difference(page.frame, page.frame), 0);
        for (const test::TableFrame& edit : page.edits)
            EXPECT_GT(difference(page.frame, edit.image), FrameThumbnail::tolerance) << edit.name.toStdString();
        for (const test::NoisyPair& pair : page.noisy) {
            for (const int width : {1920, 1280})
                EXPECT_LE(difference(scaledTo(pair.before, width), scaledTo(pair.after, width)),
                          FrameThumbnail::tolerance)
                    << pair.name.toStdString() << " at " << width;
        }
    }
}

// An ignored area leaves out its own pixels and nothing around them, also where it cuts through tiles.
TEST(FrameThumbnailTest, AnIgnoredAreaLeavesOutItsOwnPixels)
{
    QImage page(640, 360, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QList<QRect> ignored = {QRect(101, 101, 50, 30)};
    const auto changed = [&](QRect area) {
        QImage edited = page;
        QPainter(&edited).fillRect(area, Qt::black);
        return difference(page, edited, ignored) > FrameThumbnail::tolerance;
    };
    EXPECT_FALSE(changed(QRect(101, 101, 50, 30))) << "the whole area";
    EXPECT_FALSE(changed(QRect(120, 110, 4, 4))) << "inside";
    EXPECT_TRUE(changed(QRect(100, 100, 1, 1))) << "a pixel beside it, in a tile that it cuts";
    EXPECT_TRUE(changed(QRect(151, 131, 1, 1))) << "a pixel past its far corner";
    EXPECT_TRUE(changed(QRect(96, 110, 3, 3))) << "left of it";
    // Overlapping areas count once; an area outside the picture changes nothing.
    const QList<QRect> overlapping = {QRect(0, 0, 20, 20), QRect(10, 10, 20, 20), QRect(900, 900, 10, 10)};
    QImage edited = page;
    QPainter painter(&edited);
    painter.fillRect(overlapping[0], Qt::black);
    painter.fillRect(overlapping[1], Qt::black);
    painter.end();
    EXPECT_LE(difference(page, edited, overlapping), FrameThumbnail::tolerance);
}

TEST(FrameThumbnailTest, OnlyPicturesOfOneSizeCompare)
{
    QImage small(640, 360, QImage::Format_RGB32);
    small.fill(Qt::white);
    QImage large(1280, 720, QImage::Format_RGB32);
    large.fill(Qt::white);
    EXPECT_FALSE(FrameThumbnail::of(small).looksLike(FrameThumbnail::of(large)));
    EXPECT_FALSE(FrameThumbnail().looksLike(FrameThumbnail()));
    EXPECT_TRUE(FrameThumbnail::of(small).looksLike(FrameThumbnail::of(small.convertToFormat(QImage::Format_RGB888))));
    // With areas left out and without, two thumbnails are of different rules.
    EXPECT_FALSE(FrameThumbnail::of(small, {QRect(0, 0, 8, 8)}).looksLike(FrameThumbnail::of(small)));
}

} // namespace
} // namespace brevalo
