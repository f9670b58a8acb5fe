#include "platform/windows/windows_screen_capture_service.h"
#include "support/await.h"
#include "support/private_file_check.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using Path = WindowsScreenCaptureService::Path;

// The share of pixels two pictures of one size have alike.
double alike(const QImage& a, const QImage& b)
{
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            same += qRgb(qRed(left[x]), qGreen(left[x]), qBlue(left[x])) ==
                    qRgb(qRed(right[x]), qGreen(right[x]), qBlue(right[x]));
    }
    return double(same) / (qint64(a.width()) * a.height());
}

// Whichever way a capture takes (desktop duplication, or GDI where it is not there), it is the display as GDI
// shows it, at its own pixels, every time.
TEST(WindowsScreenCaptureServiceTest, EveryCaptureIsTheDisplayAsItIs)
{
    WindowsScreenCaptureService service;
    for (int capture = 0; capture < 2; ++capture) {
        SCOPED_TRACE(capture);
        const QImage captured = test::await(service.captureMainDisplay());
        const QImage shown = QtScreenCaptureService::grabPrimaryScreen();
        ASSERT_FALSE(captured.isNull());
        EXPECT_EQ(captured.format(), QImage::Format_RGB32);
        ASSERT_EQ(captured.size(), shown.size());
        // The display's clock may tick between the two.
        EXPECT_GT(alike(captured, shown), 0.99);
        EXPECT_NE(service.lastPath(), Path::None);
        // Wine has no desktop duplication: the GDI way, without trying again at every capture.
        if (test::underWine()) {
            EXPECT_EQ(service.lastPath(), Path::Gdi);
        }
    }
}

} // namespace
} // namespace brevalo
