#include "platform/windows/windows_screen_lock_monitor.h"

#include <QCoreApplication>
#include <QTimer>

#include <windows.h>
#include <wtsapi32.h>

namespace brevalo {
namespace {

constexpr wchar_t windowClassName[] = L"BrevaloScreenLockMonitor";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* monitor = reinterpret_cast<WindowsScreenLockMonitor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (monitor && message == WM_WTSSESSION_CHANGE) {
        if (wParam == WTS_SESSION_LOCK)
            monitor->sessionLocked(true);
        else if (wParam == WTS_SESSION_UNLOCK)
            monitor->sessionLocked(false);
        return 0;
    }
    if (monitor && message == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE) {
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
        if (setting && IsEqualGUID(setting->PowerSetting, GUID_CONSOLE_DISPLAY_STATE) &&
            setting->DataLength >= sizeof(DWORD)) {
            // 0 off, 1 on, 2 dimmed: a dimmed display still shows the picture.
            const DWORD displayState = *reinterpret_cast<const DWORD*>(setting->Data);
            monitor->displayOn(displayState != 0);
        }
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

WindowsScreenLockMonitor::WindowsScreenLockMonitor()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = windowClassName;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window)
        return;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
    displayNotification_ =
        RegisterPowerSettingNotification(window, &GUID_CONSOLE_DISPLAY_STATE, DEVICE_NOTIFY_WINDOW_HANDLE);
    window_ = window;
}

WindowsScreenLockMonitor::~WindowsScreenLockMonitor()
{
    if (!window_)
        return;
    HWND window = static_cast<HWND>(window_);
    if (displayNotification_)
        UnregisterPowerSettingNotification(static_cast<HPOWERNOTIFY>(displayNotification_));
    WTSUnRegisterSessionNotification(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

ScreenLockMonitor::State WindowsScreenLockMonitor::state()
{
    if (locked_)
        return State::Locked;
    return displayOn_ ? State::Shown : State::DisplayOff;
}

void WindowsScreenLockMonitor::sessionLocked(bool locked)
{
    if (locked == locked_)
        return;
    locked_ = locked;
    changed();
}

void WindowsScreenLockMonitor::displayOn(bool on)
{
    if (on == displayOn_)
        return;
    displayOn_ = on;
    changed();
}

void WindowsScreenLockMonitor::changed()
{
    // Told after the window procedure returns, on the event loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        if (handler_)
            handler_();
    });
}

} // namespace brevalo
