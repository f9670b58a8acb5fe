#pragma once

#include "platform/screen_capture_service.h"

#include <QImage>

namespace brevalo::test {

// The screen as a picture the test sets; access as set; requests and captures counted.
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

    bool allowed = true;
    int requests = 0;
    int captures = 0;
    QImage screen;
};

} // namespace brevalo::test
