// What the home page costs while it runs all day, each against a baseline measured in the same run:
//   build/release/bench/home_bench        (offscreen: QT_QPA_PLATFORM=offscreen)
// 1. Memory: resident memory after ten capture cycles of a 4K asset with its preview shown, against the
//    figure right after sign-in (home page shown, user loaded, no capture yet).
// 2. Preview: the longest UI-thread stall from the arrival of a new 4K capture until its preview is shown,
//    against the same picture decoded on the UI thread at full size.
// 3. Idle: CPU time over 60 s with the window hidden between two captures, against 60 s with it shown.
// The page runs over the local fakes of the tests (token endpoint, GraphQL, uploads) on virtual time.

#include "platform/platform_factory.h"
#include "stall_meter.h"
#include "support/process_memory.h"
#include "temporary_home.h"
#include "ui/page_window.h"
#include "ui/view_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <sys/resource.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(BrevaloPlugin)
Q_IMPORT_QML_PLUGIN(Brevalo_PagingPlugin)

namespace {

using namespace brevalo;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double idleCpu(int seconds)
{
    // A plain event loop, as the program runs one: it sleeps until something is due.
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return cpuSeconds() - before;
}

struct HomeBench : test::ViewFixture {
    std::unique_ptr<test::PageWindow> window;

    HomeBench()
    {
        asset = R"({"_id":"a1","originalFileName":"Lobby screen","snapshotDuration":0,"snapshotResolution":"4K"})";
        screen->screen = screen->screen.scaled(3840, 2160);
        // The fake keeps what it receives; not the uploads, or the bench would measure the fake.
        server.setKeepBodiesUpTo(64 * 1024);
        signIn();
        select();
    }

    QQuickItem* preview() const { return window->find("preview"); }

    // Runs the virtual clock until `done` holds. What the fakes keep of the exchanges is dropped on the
    // way: the figures are the program's.
    bool runUntil(const std::function<bool()>& done, int maxSteps = 20000)
    {
        for (int i = 0; i < maxSteps && !done(); ++i) {
            test::processEventsUntil([] { return false; }, 2);
            time.advanceBy(50);
            server.clearRequests();
            log.clear();
        }
        return done();
    }

    // The longest stall from now until the next capture's preview is decoded and drawn.
    double previewStall()
    {
        const QUrl before = preview()->property("source").toUrl();
        StallMeter meter;
        bool drawn = false;
        meter.start();
        const bool arrived = runUntil([&] {
            return preview()->property("source").toUrl() != before && preview()->property("status").toInt() == 1;
        });
        const auto connection =
            QObject::connect(&window->view(), &QQuickWindow::frameSwapped, &window->view(), [&] { drawn = true; });
        window->view().update();
        test::processEventsUntil([&] { return drawn; }, 2000);
        QObject::disconnect(connection);
        const double stall = meter.stopMs();
        return arrived ? stall : -1;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // As the program does; BREVALO_DEFAULT_ALLOCATOR=1 leaves the allocator as it comes, for comparison.
    if (!qEnvironmentVariableIsSet("BREVALO_DEFAULT_ALLOCATOR"))
        tuneProcessMemory();
    const TemporaryHome home;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("BrevaloBench"));

    HomeBench bench;
    bench.window = std::make_unique<test::PageWindow>(bench.viewServices());
    // Signed in, home shown, the user loaded: the start line.
    bench.runUntil([&] { return bench.preview() != nullptr; }, 200);
    test::processEventsUntil([] { return false; }, 1000);
    const qint64 afterSignIn = test::residentKiB();

    // The first cycle warms up what every later one reuses (thread pools, the PNG coder, connections).
    bench.runUntil([&] { return bench.uploads >= 1; });
    test::processEventsUntil([] { return false; }, 1000);
    const qint64 afterFirst = test::residentKiB();
    const int cycles = qMax(10, qEnvironmentVariableIntValue("BREVALO_CYCLES"));
    bench.runUntil([&] { return bench.uploads >= cycles; });
    test::processEventsUntil([] { return false; }, 1000);
    const qint64 afterCycles = test::residentKiB();
    std::printf("memory: %lld KiB after the first cycle, %lld KiB after the last: %+.1f MiB over the others\n",
                static_cast<long long>(afterFirst), static_cast<long long>(afterCycles),
                double(afterCycles - afterFirst) / 1024.0);
    std::printf("memory: %lld KiB after sign-in, %lld KiB after %d cycles of a 4K capture with its preview: %+.1f MiB "
                "(%.3fx)\n",
                static_cast<long long>(afterSignIn), static_cast<long long>(afterCycles), bench.uploads,
                double(afterCycles - afterSignIn) / 1024.0, double(afterCycles) / double(afterSignIn));

    double ours = 0;
    for (int i = 0; i < 3; ++i)
        ours = qMax(ours, bench.previewStall());
    bench.preview()->setProperty("asynchronous", false);
    bench.preview()->setProperty("sourceSize", QSize());
    double baseline = 0;
    for (int i = 0; i < 3; ++i)
        baseline = qMax(baseline, bench.previewStall());
    std::printf("preview of a new 4K capture: longest UI-thread stall %.2f ms, against %.2f ms decoding it on the UI "
                "thread at full size (%.3fx)\n",
                ours, baseline, baseline > 0 ? ours / baseline : 0.0);

    // Between two captures: the schedule waits (virtual time stands still), the window shown, then hidden.
    const int seconds = qEnvironmentVariableIntValue("BREVALO_IDLE_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("BREVALO_IDLE_SECONDS")
                            : 60;
    const double shown = idleCpu(seconds);
    bench.window->view().hide();
    const double hidden = idleCpu(seconds);
    std::printf("idle between captures over %d s: %.3f s CPU with the window hidden, against %.3f s with it shown\n",
                seconds, hidden, shown);
    bench.window.reset();
    return 0;
}
