#include "support/private_xvfb.h"

#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace brevalo::test {

PrivateXvfb::PrivateXvfb(QSize screen)
{
    // -displayfd: the server takes the first free display number itself and writes it when it accepts
    // connections, so that two tests starting one at once never race for a number. -noreset: the root
    // keeps its picture when the drawing client disconnects.
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    size, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!process_.waitForStarted(5000))
        return;
    QByteArray number;
    const QDeadlineTimer deadline(10000);
    while (!number.endsWith('\n') && !deadline.hasExpired() && process_.state() == QProcess::Running)
        if (process_.waitForReadyRead(int(deadline.remainingTime())))
            number += process_.readAllStandardOutput();
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    if (isNumber)
        display_ = ":" + number.trimmed();
}

PrivateXvfb::~PrivateXvfb()
{
    process_.terminate();
    process_.waitForFinished(5000);
}

bool PrivateXvfb::show(const QByteArray& display, const QImage& picture, QPoint at)
{
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, screen->root, 0, nullptr);
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Slices under the core protocol's largest request (256 KiB), so no extension is needed.
    const int rows = qMax(1, int((1 << 18) - 64) / int(image.bytesPerLine()));
    bool ok = true;
    for (int y = 0; y < image.height() && ok; y += rows) {
        const int count = qMin(rows, image.height() - y);
        xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_put_image_checked(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, gc, std::uint16_t(image.width()),
                                  std::uint16_t(count), std::int16_t(at.x()), std::int16_t(at.y() + y), 0, 24,
                                  std::uint32_t(image.bytesPerLine() * count), image.constScanLine(y)));
        ok = error == nullptr;
        std::free(error);
    }
    ok = ok && !xcb_connection_has_error(connection);
    xcb_free_gc(connection, gc);
    xcb_disconnect(connection);
    return ok;
}

} // namespace brevalo::test
