#include "capture/blank_frame.h"
#include "support/capture_pictures.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace brevalo {
namespace {

QImage filled(QColor colour, QSize size = QSize(1920, 1080))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// What a locker or a blanked clock screen shows: one colour, and a clock of a few hundred pixels.
QImage oneColourWithClock()
{
    QImage image = filled(QColor(0x10, 0x10, 0x18));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(96);
    painter.setFont(font);
    painter.drawText(QRect(760, 420, 400, 140), Qt::AlignCenter, QStringLiteral("14:02"));
    return image;
}

// A dark operations dashboard: tiles outlined by thin lines, a chart line in each, a few figures. Most of
// it is the background, and still it is what the sign must show.
QImage darkDashboard()
{
    QImage image = filled(QColor(0x12, 0x14, 0x18));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(40);
    painter.setFont(font);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRect tile(24 + column * 474, 24 + row * 350, 450, 326);
            painter.setPen(QPen(QColor(0x2E, 0x34, 0x3E), 1));
            painter.drawRect(tile);
            painter.setPen(QPen(QColor(0x4C, 0xAF, 0x50), 2));
            QPolygonF chart;
            for (int x = 0; x <= 400; x += 20)
                chart << QPointF(tile.left() + 25 + x, tile.bottom() - 40 - ((x * 7 + row * 13 + column * 29) % 120));
            painter.drawPolyline(chart);
            painter.setPen(QColor(0xE0, 0xE0, 0xE0));
            painter.drawText(tile.adjusted(20, 16, -20, -200), QStringLiteral("%1 %").arg(90 + row * 3 + column));
        }
    }
    return image;
}

QImage noise()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

TEST(BlankFrameTest, OnlyAScreenOfOneColourIsBlank)
{
    const struct {
        const char* name;
        std::function<QImage()> frame;
        bool blank;
    } cases[] = {
        {"black", [] { return filled(Qt::black); }, true},
        {"white", [] { return filled(Qt::white); }, true},
        {"one colour", [] { return filled(QColor(0x33, 0x66, 0x99)); }, true},
        {"4K black", [] { return filled(Qt::black, QSize(3840, 2160)); }, true},
        {"null", [] { return QImage(); }, true},
        {"one colour and a clock", oneColourWithClock, true},
        {"a desktop", test::desktopPicture, false},
        {"a dark dashboard of thin lines", darkDashboard, false},
        {"noise", noise, false},
        {"a pattern", [] { return test::patternPicture(QSize(1280, 720)); }, false},
    };
    for (const auto& c : cases) {
        const QImage frame = c.frame();
        EXPECT_EQ(BlankFrame::isBlank(frame), c.blank) << c.name << ": " << BlankFrame::dominantShare(frame);
    }
}

// A video encoder's noise or a dithered fill keeps a black screen black.
TEST(BlankFrameTest, NoiseOfAFewLevelsIsStillOneColour)
{
    QImage image = filled(QColor(0x08, 0x08, 0x08));
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int level = 2 + int(random.bounded(10));
            line[x] = qRgb(level, level, level);
        }
    }
    EXPECT_TRUE(BlankFrame::isBlank(image)) << BlankFrame::dominantShare(image);
    // Other formats than the capture's are judged alike.
    EXPECT_TRUE(BlankFrame::isBlank(image.convertToFormat(QImage::Format_RGB888)));
}

} // namespace
} // namespace brevalo
