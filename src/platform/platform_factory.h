#pragma once

#include <QString>

#include <memory>

namespace brevalo {

class CaptureGrantStore;
class DeviceInfoService;
class DisplayWakeLock;
class LaunchAtStartupService;
class ScreenCaptureService;
class ScreenLockMonitor;
class SleepMonitor;

// Implemented once per operating system; CMake compiles the one file of the system being built.
// BREVALO_NULL_SERVICES (a comma-separated list of "wake_lock", "launch_at_startup") swaps a service for
// its do-nothing version, for bug reports and tests.
std::shared_ptr<DisplayWakeLock> createDisplayWakeLock();
std::shared_ptr<LaunchAtStartupService> createLaunchAtStartupService();
std::shared_ptr<DeviceInfoService> createDeviceInfoService();
// The grant store keeps a permission that the desktop hands out, where one does (Wayland's portal).
std::shared_ptr<ScreenCaptureService> createScreenCaptureService(std::shared_ptr<CaptureGrantStore> grants);
std::shared_ptr<SleepMonitor> createSleepMonitor();
std::shared_ptr<ScreenLockMonitor> createScreenLockMonitor();
// The tray icon's asset: ICO on Windows, PNG elsewhere.
QString trayIconAsset();
// Sets up the process's memory allocator for a program that handles a full-screen picture every few
// minutes all day; called first thing in main.
void tuneProcessMemory();

// Whether the connection to the windowing system broke while the program ran (an X server that went
// away). The event loop then ends, and every window and control is past tearing down.
bool displayConnectionLost();

// Whether BREVALO_NULL_SERVICES names the service.
bool nullServiceRequested(const QString& name);

} // namespace brevalo

namespace brevalo {

// Ends the event loop cleanly when the session asks the program to stop (SIGTERM, SIGINT, SIGHUP where
// they exist), as at a logout.
void quitOnTerminationRequest();

} // namespace brevalo
