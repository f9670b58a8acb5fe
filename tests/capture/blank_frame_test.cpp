#include "capture/blank_frame.h"
#include "capture/nearest_neighbour_scaler.h"
#include "support/capture_pictures.h"
#include "support/frame_table.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brevalo {
namespace {

std::string describe(const BlankFrame::Judgement& judgement)
{
    return "others " + std::to_string(judgement.others) + ", marks " + std::to_string(judgement.marks) + ", strays " +
           std::to_string(judgement.strays) + ", largest " + std::to_string(judgement.largest.width()) + "x" +
           std::to_string(judgement.largest.height());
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

// One short word, or one figure, on a colour: content, however little of the screen it is.
QImage oneWord(const QString& word, int pixels, QColor background, QColor ink)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPoint(900, 540), word);
    return image;
}

// Every page of the table, its edits and the same under a video's grain, as the sign would get it at each
// width: never held back as blank.
TEST(BlankFrameTest, NoContentPageIsBlank)
{
    const QList<test::TablePage> pages = test::contentPages();
    test::saveForLook(pages, test::emptyFrames());
    ASSERT_FALSE(pages.isEmpty());
    for (const test::TablePage& page : pages) {
        ASSERT_FALSE(page.frame.isNull()) << page.name.toStdString();
        QList<test::TableFrame> frames = page.edits;
        frames.prepend({QStringLiteral("as it is"), page.frame});
        for (const test::NoisyPair& pair : page.noisy)
            frames << test::TableFrame{pair.name, pair.after};
        for (const test::TableFrame& frame : frames) {
            for (const int width : {1920, 1280}) {
                const QImage scaled =
                    width == frame.image.width() ? frame.image : NearestNeighbourScaler::scale(frame.image, width);
                const BlankFrame::Judgement judgement = BlankFrame::judge(scaled);
                EXPECT_FALSE(judgement.blank) << page.name.toStdString() << ", " << frame.name.toStdString() << " at "
                                              << width << ": " << describe(judgement);
            }
        }
    }
}

TEST(BlankFrameTest, AScreenOfOneColourWithAtMostAPointerIsBlank)
{
    for (const test::TableFrame& frame : test::emptyFrames()) {
        const BlankFrame::Judgement judgement = BlankFrame::judge(frame.image);
        EXPECT_TRUE(judgement.blank) << frame.name.toStdString() << ": " << describe(judgement);
        // The scaler's pixels are judged alike.
        if (frame.image.width() == 1920) {
            EXPECT_TRUE(BlankFrame::isBlank(NearestNeighbourScaler::scale(frame.image, 1280)))
                << frame.name.toStdString();
        }
    }
    EXPECT_TRUE(BlankFrame::isBlank(QImage()));
}

TEST(BlankFrameTest, LittleContentIsContent)
{
    const struct {
        const char* name;
        QImage frame;
    } cases[] = {
        {"one word of 16 px on black", oneWord(QStringLiteral("Closed"), 16, Qt::black, Qt::white)},
        {"a figure of 12 px on white", oneWord(QStringLiteral("42"), 12, Qt::white, QColor(0x40, 0x40, 0x40))},
        {"grey on grey", oneWord(QStringLiteral("Open 9-17"), 20, QColor(0x30, 0x30, 0x30), QColor(0x60, 0x60, 0x60))},
        {"a desktop", test::desktopPicture()},
        {"noise", noise()},
        {"a pattern", test::patternPicture(QSize(1280, 720))},
    };
    for (const auto& c : cases) {
        const BlankFrame::Judgement judgement = BlankFrame::judge(c.frame);
        EXPECT_FALSE(judgement.blank) << c.name << ": " << describe(judgement);
    }
    // A pointer over one letter: two marks, or one larger than a pointer.
    QImage letter = oneWord(QStringLiteral("A"), 40, Qt::black, Qt::white);
    test::drawPointer(letter, {1000, 300});
    EXPECT_FALSE(BlankFrame::isBlank(letter)) << describe(BlankFrame::judge(letter));
}

// The part left out (the program's own window) counts for nothing, also where it fills most of the frame
// and so would be its main colour, wherever its edges fall between the pixels sampled for that colour.
TEST(BlankFrameTest, ThePartLeftOutCountsForNothing)
{
    for (const QRect window :
         {QRect(100, 50, 1700, 1000), QRect(1, 1, 1917, 1077), QRect(7, 0, 1906, 1080), QRect(0, 2, 1920, 1075)}) {
        SCOPED_TRACE(std::to_string(window.x()) + "," + std::to_string(window.y()) + " " +
                     std::to_string(window.width()) + "x" + std::to_string(window.height()));
        QImage frame(1920, 1080, QImage::Format_RGB888);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.fillRect(window, QColor(0xFA, 0xFA, 0xFA));
        painter.end();
        EXPECT_TRUE(BlankFrame::isBlank(frame, window)) << describe(BlankFrame::judge(frame, window));
        EXPECT_FALSE(BlankFrame::isBlank(frame)) << "the window is content";
        // A line beside the window is content, on the black around it.
        QImage beside = frame;
        QPainter words(&beside);
        words.fillRect(window.right() + 1 < 1920 ? QRect(window.right() + 1, 0, 1, 1080)
                                                 : QRect(0, window.bottom() + 1, 1920, 1),
                       QColor(0x3D, 0x7E, 0xA6));
        words.end();
        EXPECT_FALSE(BlankFrame::isBlank(beside, window)) << describe(BlankFrame::judge(beside, window));
    }
}

} // namespace
} // namespace brevalo
