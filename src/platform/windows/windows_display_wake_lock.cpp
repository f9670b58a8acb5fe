#include "platform/windows/windows_display_wake_lock.h"

#include <windows.h>

namespace brevalo {

WindowsDisplayWakeLock::~WindowsDisplayWakeLock()
{
    SetThreadExecutionState(ES_CONTINUOUS);
}

QCoro::Task<> WindowsDisplayWakeLock::enable()
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    co_return;
}

} // namespace brevalo
