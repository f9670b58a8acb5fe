#pragma once

#include "ui/common/view_services.h"

#include <functional>
#include <memory>

namespace brevalo {

namespace rx {
class Scheduler;
}
class AppThemeState;
class AssetRepository;
class CaptureSession;
class LaunchAtStartupUtil;
class MessageCatalogue;
class ScreenCapturerRepository;
class Settings;
class UserRepository;

// What the screens are built over: one set of parts, which the composition root takes from its locator and
// the tests make over their fakes, wired into the views by one function.
struct ViewParts {
    std::shared_ptr<rx::Scheduler> scheduler;
    std::shared_ptr<AppThemeState> theme;
    std::shared_ptr<MessageCatalogue> texts;
    std::shared_ptr<LaunchAtStartupUtil> launchAtStartup;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<UserRepository> users;
    std::shared_ptr<AssetRepository> assets;
    std::shared_ptr<ScreenCapturerRepository> capturer;
    // The one session of the run, asked for when the first home page starts.
    std::function<std::shared_ptr<CaptureSession>()> session;
};

// The views' services over those parts: the shared theme, catalogue and clock, and each screen's state
// holder started over them (a sign-in and a listing made anew for each page).
ViewServices viewServicesOver(ViewParts parts);

} // namespace brevalo
