// One capture on the Wayland path (the screen-cast portal's session, the PipeWire connection, the wait for
// the frame and its conversion), and one prepared as the capture cycle prepares it (the session and stream
// opened ahead, while the window hides or for the service's own preparation time), against the X
// shared-memory grab of a screen of the same size, in the same run. Runs inside tests/e2e/wayland_stack.py (the test
// portal and a 1920x1080 PipeWire stream), or on GNOME's own portal and mutter's 1920x1080 virtual monitor, granted
// once beforehand:
//   python3 tests/e2e/wayland_stack.py -- build/test/bench/portal_capture_bench
//   python3 tests/e2e/gnome_stack.py --granted -- build/test/bench/portal_capture_bench

#include "platform/linux/pipewire_frame.h"
#include "platform/linux/portal_screen_capture_service.h"
#include "platform/linux/screencast_portal.h"
#include "platform/linux/xcb_shm_screen_capture_service.h"
#include "support/await.h"
#include "support/memory_grant_store.h"
#include "support/private_xvfb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brevalo;

namespace {

constexpr int runs = 9;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double elapsedMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString given = qEnvironmentVariable("BREVALO_TEST_RESTORE_TOKEN");
    if (qEnvironmentVariableIsEmpty("BREVALO_TEST_PORTAL_CONTROL") && given.isEmpty()) {
        std::fprintf(stderr, "run it inside tests/e2e/wayland_stack.py or gnome_stack.py --granted\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The portal path, step by step; the first session is the user's answer and is not timed.
    ScreenCastPortal portal;
    QString token = given;
    if (token.isEmpty()) {
        auto granted = test::await(portal.start(std::nullopt, std::chrono::seconds(10)), 15000);
        portal.close(granted.handle);
        token = granted.restoreToken;
    }
    std::vector<double> sessions, frames, totals;
    int missed = 0;
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(300);
        QElapsedTimer clock;
        clock.start();
        auto session = test::await(portal.start(token, std::chrono::seconds(10)), 15000);
        if (session.outcome != ScreenCastPortal::Session::Outcome::Started) {
            std::fprintf(stderr, "the portal refused: %s\n", qPrintable(session.failure));
            return 1;
        }
        token = session.restoreToken;
        const auto remote = test::await(portal.openPipeWireRemote(session.handle), 5000);
        const double sessionMs = elapsedMs(clock);
        QElapsedTimer frameClock;
        frameClock.start();
        const PipeWireGrab grab = grabPipeWireFrame(remote->fileDescriptor(), session.nodeId, std::chrono::seconds(10));
        const double frameMs = elapsedMs(frameClock);
        portal.close(session.handle);
        if (grab.image.isNull()) {
            std::fprintf(stderr, "no frame: %s\n", qPrintable(grab.failure));
            ++missed;
            continue;
        }
        sessions.push_back(sessionMs);
        frames.push_back(frameMs);
        totals.push_back(elapsedMs(clock));
    }

    // Prepared: the session and stream opened the service's preparation time ahead, as the capture cycle
    // does with no window to hide; only the capture call is timed.
    auto grants = std::make_shared<test::MemoryGrantStore>();
    grants->grant = token;
    PortalScreenCaptureService service(grants);
    std::vector<double> prepared;
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(300);
        service.prepareCapture();
        test::processEventsUntil([] { return false; }, int(service.preparationMs()));
        QElapsedTimer clock;
        clock.start();
        const QImage image = test::await(service.captureMainDisplay(), 15000);
        if (image.isNull()) {
            ++missed;
            continue;
        }
        prepared.push_back(elapsedMs(clock));
    }

    // The X path: the same size of screen.
    test::PrivateXvfb xvfb(QSize(1920, 1080));
    if (!xvfb.started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    XcbShmScreenCaptureService shm(xvfb.display());
    std::vector<double> grabs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QImage image = shm.grab(QRect(0, 0, 1920, 1080));
        grabs.push_back(elapsedMs(clock));
        if (image.isNull())
            return 1;
    }

    const double portalMs = median(totals), xMs = median(grabs);
    std::printf("portal capture 1920x1080: %.1f ms median of %zu (%d without a frame within 10 s)\n", portalMs,
                totals.size(), missed);
    std::printf("  session and PipeWire connection: %.1f ms; waiting for the frame and converting it: %.1f ms "
                "(%.0f%% of the capture)\n",
                median(sessions), median(frames), portalMs > 0 ? 100.0 * median(frames) / portalMs : 0.0);
    const double preparedMs = median(prepared);
    std::printf("prepared portal capture 1920x1080 (opened %lld ms ahead): %.1f ms median of %zu\n",
                static_cast<long long>(service.preparationMs()), preparedMs, prepared.size());
    std::printf("X shared-memory grab 1920x1080: %.1f ms median of %d\n", xMs, runs);
    std::printf("ratio portal / X: %.1f; prepared portal / X: %.1f\n", xMs > 0 ? portalMs / xMs : 0.0,
                xMs > 0 ? preparedMs / xMs : 0.0);
    return 0;
}
