#pragma once

#include "platform/screen_capture_service.h"

#include <QImage>

namespace brevalo::test {

// The screen as a picture the test sets; access as set; requests and captures counted. One display is
// connected unless the test says otherwise (none: the desktop chooses, as a portal does).
class FakeScreen : public ScreenCaptureService {
public:
    QCoro::Task<bool> isAccessAllowed() override { co_return allowed; }
    QCoro::Task<> requestAccess() override
    {
        ++requests;
        co_return;
    }
    QCoro::Task<QImage> captureMainDisplay() override
    {
        ++captures;
        // A copy first: g++ 12 moves from a member named in co_return.
        QImage copy = screen;
        co_return copy;
    }

    void setDisplay(std::optional<DisplayIdentity> display) override { chosen = std::move(display); }
    DisplayPick currentDisplay() const override
    {
        DisplayPick pick = pickDisplay(connected, chosen);
        pick.chosenByDesktop = desktopChooses;
        return pick;
    }
    DisplayPick lastDisplay() const override { return currentDisplay(); }
    QList<DisplayInfo> displays() const override { return connected; }

    bool allowed = true;
    QList<DisplayInfo> connected = {
        DisplayInfo{{QStringLiteral("Virtual-1"), {}, {}, {}}, QRect(0, 0, 1920, 1080), true}};
    std::optional<DisplayIdentity> chosen;
    // As a portal: the desktop asks the user which display to share.
    bool desktopChooses = false;
    int requests = 0;
    int captures = 0;
    QImage screen;
};

} // namespace brevalo::test
