#include "domain/capture_session.h"
#include "support/fake_desktop_services.h"
#include "ui/common/tray_status.h"

#include <QDateTime>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

// 14:02 and 14:05 local time today, which the tooltip says as 02:02 PM and 02:05 PM.
qint64 at(int hour, int minute)
{
    return QDateTime(QDate::currentDate(), QTime(hour, minute)).toMSecsSinceEpoch();
}

// Signed in, capturing a1; the last cycle as given.
CaptureSessionState running(CaptureReport lastCycle)
{
    CaptureSessionState state;
    state.signedIn = true;
    state.accessAllowed = true;
    state.selection = AssetCapture::create([](AssetCapture::Builder& b) {
        b.asset = Asset::create([](Asset::Builder& a) { a.id = QStringLiteral("a1"); });
        b.pause = false;
    });
    state.lastCycle = std::move(lastCycle);
    return state;
}

TEST(TrayStatusTest, TheTooltipSaysTheStateAndNotificationsComeOncePerTurn)
{
    struct Case {
        const char* name;
        std::function<void(TrayStatus&)> events;
        const char* toolTip;
        int messages;
    };
    const Case cases[] = {
        {"an upload", [](TrayStatus& s) { s.uploaded(at(14, 2)); }, "Last upload 02:02 PM", 0},
        {"uploading", [](TrayStatus& s) { s.uploading(); }, "Uploading\u2026", 0},
        {"failing from the start: nothing worked, nothing to tell",
         [](TrayStatus& s) {
             s.uploadFailed(at(14, 2));
             s.uploadFailed(at(14, 3));
         },
         "Upload failed at 02:03 PM", 0},
        {"failing after a success, cycle after cycle: one notification",
         [](TrayStatus& s) {
             s.uploaded(at(14, 1));
             for (int minute = 2; minute < 6; ++minute) {
                 s.uploading();
                 s.uploadFailed(at(14, minute));
             }
         },
         "Upload failed at 02:05 PM", 1},
        {"and back: one more",
         [](TrayStatus& s) {
             s.uploaded(at(14, 1));
             s.uploadFailed(at(14, 2));
             s.uploadFailed(at(14, 3));
             s.uploaded(at(14, 4));
             s.uploaded(at(14, 5));
         },
         "Last upload 02:05 PM", 2},
        {"a sign-out forgets the failure",
         [](TrayStatus& s) {
             s.uploaded(at(14, 1));
             s.uploadFailed(at(14, 2));
             s.signedOut();
             s.uploaded(at(14, 3));
         },
         "Last upload 02:03 PM", 1},
        {"a capture fails after uploads worked: told once, as a failed upload is",
         [](TrayStatus& s) {
             s.uploaded(at(14, 1));
             s.captureFailed(at(14, 2));
             s.captureFailed(at(14, 3));
         },
         "Capture failed at 02:03 PM", 1},
        {"the session's state: signed in, running, the last cycle failed to capture",
         [](TrayStatus& s) {
             s.show(running({CaptureReport::Status::CaptureFailed, at(14, 4), QStringLiteral("disk")}));
         },
         "Capture failed at 02:04 PM", 0},
        {"the chosen display unplugged: held back, and said under the state until it is back",
         [](TrayStatus& s) {
             CaptureSessionState state = running({CaptureReport::Status::Uploaded, at(14, 4), {}});
             state.display.choice.display = DisplayIdentity{QStringLiteral("DP-2"), {}, {}, {}};
             state.display.pick = {DisplayInfo{{QStringLiteral("HDMI-1"), {}, {}, {}}, QRect(0, 0, 1920, 1080), true},
                                   true};
             state.held = CaptureHold{HoldReason::DisplayMissing, at(14, 5), at(14, 4)};
             s.show(state);
         },
         "Display not connected: the sign keeps the capture of 02:04 PM\n"
         "DP-2 is not connected: nothing is captured until it is back",
         0},
        {"the chosen display unplugged where the primary one stands in: said under the state, until it is back",
         [](TrayStatus& s) {
             CaptureSessionState state = running({CaptureReport::Status::Uploaded, at(14, 4), {}});
             state.display.primaryStandsIn = true;
             state.display.choice.display = DisplayIdentity{QStringLiteral("DP-2"), {}, {}, {}};
             state.display.pick = {DisplayInfo{{QStringLiteral("HDMI-1"), {}, {}, {}}, QRect(0, 0, 1920, 1080), true},
                                   true};
             s.show(state);
             state.lastCycle->at = at(14, 5);
             s.show(state);
             state.display.pick.missing = false;
             s.show(state);
             state.display.pick.missing = true;
             s.show(state);
         },
         "Last upload 02:05 PM\nDP-2 is not connected: the primary display (HDMI-1) is captured", 0},
        {"paused", [](TrayStatus& s) { s.paused(); }, "Paused", 0},
        {"nothing selected", [](TrayStatus& s) { s.noAssetSelected(); }, "No asset selected", 0},
        {"signed out", [](TrayStatus& s) { s.signedOut(); }, "Signed out", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tray = std::make_shared<test::RecordingTrayService>();
        TrayStatus status(tray);
        c.events(status);
        EXPECT_EQ(tray->toolTip, QStringLiteral("Brevalo Screen Capture\n") + QString::fromUtf8(c.toolTip));
        EXPECT_EQ(tray->messages.size(), c.messages) << tray->messages.join(u'/').toStdString();
    }
}

} // namespace
} // namespace brevalo
