#include "platform/linux/pipewire_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace brevalo {
namespace {

// A 3x2 frame whose pixels differ in every channel, written in the layout's byte order, each row padded
// to the stride with bytes that must never be read as pixels.
std::vector<uchar> frameBytes(PixelLayout layout, int stride, uchar padding)
{
    const QRgb pixels[2][3] = {{qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90)},
                               {qRgb(100, 110, 120), qRgb(130, 140, 150), qRgb(160, 170, 180)}};
    std::vector<uchar> bytes(std::size_t(stride) * 2, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            uchar* at = bytes.data() + y * stride + x * 4;
            const uchar r = uchar(qRed(pixels[y][x])), g = uchar(qGreen(pixels[y][x])), b = uchar(qBlue(pixels[y][x]));
            switch (layout) {
            case PixelLayout::BGRx:
                at[0] = b, at[1] = g, at[2] = r, at[3] = padding;
                break;
            case PixelLayout::RGBx:
                at[0] = r, at[1] = g, at[2] = b, at[3] = padding;
                break;
            case PixelLayout::xRGB:
                at[0] = padding, at[1] = r, at[2] = g, at[3] = b;
                break;
            case PixelLayout::xBGR:
                at[0] = padding, at[1] = b, at[2] = g, at[3] = r;
                break;
            }
        }
    }
    return bytes;
}

TEST(PipeWireFrameTest, EveryLayoutAndStrideGivesTheSameOpaquePicture)
{
    struct Case {
        PixelLayout layout;
        int stride;
        uchar padding;
    };
    const Case cases[] = {
        {PixelLayout::BGRx, 12, 0x00}, {PixelLayout::BGRx, 16, 0x7F}, {PixelLayout::RGBx, 12, 0x00},
        {PixelLayout::RGBx, 20, 0xFF}, {PixelLayout::xRGB, 12, 0x00}, {PixelLayout::xBGR, 16, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << int(c.layout) << ", stride " << c.stride);
        const auto bytes = frameBytes(c.layout, c.stride, c.padding);
        // Rows given by the stride; the last row needs no padding after it.
        const QImage image = convertFrame({bytes.data(), qsizetype(c.stride + 12), 3, 2, c.stride, c.layout, QRect()});
        ASSERT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(image.pixel(2, 0), qRgb(70, 80, 90));
        EXPECT_EQ(image.pixel(1, 1), qRgb(130, 140, 150));
        EXPECT_EQ(image.pixel(2, 1), qRgb(160, 170, 180));
    }
}

TEST(PipeWireFrameTest, TheCropKeepsTheScreensPartAndBadGeometryGivesNoPicture)
{
    const auto bytes = frameBytes(PixelLayout::BGRx, 16, 0);
    const QImage cropped =
        convertFrame({bytes.data(), qsizetype(bytes.size()), 3, 2, 16, PixelLayout::BGRx, QRect(1, 1, 2, 1)});
    ASSERT_EQ(cropped.size(), QSize(2, 1));
    EXPECT_EQ(cropped.pixel(0, 0), qRgb(130, 140, 150));
    // A crop reaching outside the frame is cut to it.
    EXPECT_EQ(
        convertFrame({bytes.data(), qsizetype(bytes.size()), 3, 2, 16, PixelLayout::BGRx, QRect(2, 0, 9, 9)}).size(),
        QSize(1, 2));
    // Packed rows when the stream gave no stride.
    const auto packed = frameBytes(PixelLayout::BGRx, 12, 0);
    EXPECT_EQ(convertFrame({packed.data(), qsizetype(packed.size()), 3, 2, 0, PixelLayout::BGRx, QRect()}).pixel(0, 1),
              qRgb(100, 110, 120));

    struct Bad {
        const char* what;
        FrameView frame;
    };
    const Bad bad[] = {
        {"fewer bytes than the rows", {bytes.data(), 16 + 11, 3, 2, 16, PixelLayout::BGRx, QRect()}},
        {"a stride shorter than a row", {bytes.data(), qsizetype(bytes.size()), 3, 2, 8, PixelLayout::BGRx, QRect()}},
        {"no pixels", {bytes.data(), qsizetype(bytes.size()), 0, 2, 16, PixelLayout::BGRx, QRect()}},
        {"no memory", {nullptr, 0, 3, 2, 16, PixelLayout::BGRx, QRect()}},
        {"a crop outside", {bytes.data(), qsizetype(bytes.size()), 3, 2, 16, PixelLayout::BGRx, QRect(5, 5, 2, 2)}},
    };
    for (const Bad& b : bad)
        EXPECT_TRUE(convertFrame(b.frame).isNull()) << b.what;
}

} // namespace
} // namespace brevalo
