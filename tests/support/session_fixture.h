#pragma once

#include "domain/capture_session.h"
#include "domain/interval_capture_screen_use_case.h"
#include "support/fake_desktop_services.h"
#include "support/repository_fakes.h"
#include "support/temporary_settings.h"

#include <QCoreApplication>

#include <algorithm>

namespace brevalo::test {

// The capture session's collaborators on virtual time, with the settings in a temporary file, and the
// session built from them as the composition root builds it. The wall clock runs with the virtual one from 2026-12-17
// 09:00 UTC, and jumps ahead by `slept` (a suspend, which the virtual clock does not see).
struct SessionFixture {
    static constexpr qint64 wallStart = 1797498000000;

    rx::VirtualScheduler clock;
    qint64 slept = 0;
    CallLog log{clock, {}};
    TemporarySettings stored;
    std::shared_ptr<Settings> settings = stored.settings;
    std::shared_ptr<FakeCapturer> capturer = std::make_shared<FakeCapturer>(log);
    std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>(log, settings);
    std::shared_ptr<FakeUsers> users = std::make_shared<FakeUsers>(log);
    std::shared_ptr<RecordingWindowService> window = std::make_shared<RecordingWindowService>();
    std::shared_ptr<IntervalCaptureScreenUseCase> interval =
        std::make_shared<IntervalCaptureScreenUseCase>(capturer, assets, window, clock);
    std::shared_ptr<CountingWakeLock> wakeLock = std::make_shared<CountingWakeLock>();
    std::shared_ptr<CaptureSession> session;

    qint64 wallNow() const { return wallStart + clock.now() + slept; }

    // Moves virtual time on, letting the event loop deliver what the fakes complete on the way. The fakes
    // here are all on virtual time: time goes from one timer to the next, the event loop drained at each
    // (a turn of the loop is slow under wine, and one every 50 ms made each virtual hour cost a second).
    void advance(qint64 ms)
    {
        const qint64 end = clock.now() + ms;
        drainEvents();
        while (clock.now() < end) {
            clock.advanceBy(std::clamp<qint64>(clock.nextDue().value_or(end), clock.now(), end) - clock.now());
            drainEvents();
        }
    }

    static void drainEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Built and started at the first call, as the program starts it before its first page.
    std::shared_ptr<CaptureSession> startedSession()
    {
        if (!session) {
            session = std::make_shared<CaptureSession>(
                CaptureSession::Services{
                    .users = users, .assets = assets, .capturer = capturer, .capture = interval, .settings = settings},
                clock, [this] { return wallNow(); });
            session->keepDisplayAwakeWith(wakeLock);
            session->start();
        }
        return session;
    }

    static Asset asset(const char* id, std::optional<qint64> minutes = 1, const char* name = "Lobby")
    {
        return Asset::create([&](Asset::Builder& b) {
            b.id = QString::fromLatin1(id);
            b.name = QString::fromLatin1(name);
            b.snapshotDuration = minutes;
            b.snapshotResolution = QStringLiteral("720p");
        });
    }

    void store(const Asset& a, bool pause = false)
    {
        settings->selection.set(AssetCapture::create([&](AssetCapture::Builder& b) {
            b.asset = a;
            b.pause = pause;
        }));
    }
};

} // namespace brevalo::test
