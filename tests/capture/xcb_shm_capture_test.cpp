#include "data/repositories/screen_capturer_repository_impl.h"
#include "platform/linux/xcb_shm_screen_capture_service.h"
#include "support/private_xvfb.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

namespace brevalo {
namespace {

// Text-like stripes, flat panels and a gradient: every pixel of a row differs from its neighbours.
QImage desktopPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF);
    }
    return image;
}

TEST(XcbShmCaptureTest, TheGrabIsTheScreenAndTheKeptFileFollowsTheFormula)
{
    const QSize screenSize(3840, 2160);
    test::PrivateXvfb xvfb(screenSize);
    ASSERT_TRUE(xvfb.started());
    const QImage picture = desktopPicture(screenSize);
    ASSERT_TRUE(xvfb.show(picture));

    XcbShmScreenCaptureService service(xvfb.display());
    ASSERT_TRUE(service.sharedMemoryAvailable());

    struct Case {
        QRect area;
        int width;
        QSize kept;
    };
    const Case cases[] = {
        {QRect(0, 0, 3840, 2160), 1920, {1920, 1080}},
        {QRect(0, 0, 2880, 1800), 1920, {1920, 1200}},
        {QRect(0, 0, 1920, 1080), 1920, {1920, 1080}},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.width());
        const QImage grabbed = service.grab(c.area);
        ASSERT_EQ(grabbed.size(), c.area.size());
        EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB32), picture.copy(c.area));

        const QString path = folder.filePath(QString::number(c.area.width()) + QStringLiteral(".png"));
        ScreenCapturerRepositoryImpl::keepCapture(grabbed, path, c.width);
        const QImage kept(path);
        ASSERT_EQ(kept.size(), c.kept);
        int wrong = 0;
        for (int y = 0; y < kept.height(); y += 5) {
            for (int x = 0; x < kept.width(); x += 3) {
                const QRgb expected = picture.pixel(int(qint64(x) * c.area.width() / kept.width()),
                                                    int(qint64(y) * c.area.height() / kept.height()));
                wrong += kept.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace brevalo
