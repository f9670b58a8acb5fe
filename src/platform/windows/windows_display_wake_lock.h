#pragma once

#include "platform/display_wake_lock.h"

namespace brevalo {

// SetThreadExecutionState on the UI thread, which lives as long as the program.
class WindowsDisplayWakeLock : public DisplayWakeLock {
public:
    ~WindowsDisplayWakeLock() override;
    QCoro::Task<> enable() override;
};

} // namespace brevalo
