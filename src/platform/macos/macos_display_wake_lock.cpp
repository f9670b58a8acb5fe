#include "platform/macos/macos_display_wake_lock.h"

#include <IOKit/pwr_mgt/IOPMLib.h>

namespace brevalo {

MacosDisplayWakeLock::~MacosDisplayWakeLock()
{
    if (assertion_ != 0)
        IOPMAssertionRelease(assertion_);
}

QCoro::Task<> MacosDisplayWakeLock::enable()
{
    if (assertion_ != 0)
        co_return;
    IOPMAssertionID id = 0;
    if (IOPMAssertionCreateWithName(kIOPMAssertPreventUserIdleDisplaySleep, kIOPMAssertionLevelOn,
                                    CFSTR("Brevalo Screen Capture captures the screen on a schedule"),
                                    &id) == kIOReturnSuccess)
        assertion_ = id;
    co_return;
}

} // namespace brevalo
