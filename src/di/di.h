#pragma once

#include "app/command_desk.h"
#include "app/prod_config.h"
#include "di/service_locator.h"
#include "ui/common/view_services.h"

#include <string>

namespace brevalo {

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

// The one process-wide locator.
ServiceLocator& locator();

// Fills the locator for the environment "prod" and returns it. Throws ConfigError for an unusable
// endpoint override. `running`: the running instance's service and OAuth client, by the names of their
// variables (BREVALO_SERVER_URL, ...), which a verb's own run then uses instead of its own environment's.
ServiceLocator& configureDependencies(const ProdConfig::EnvironmentLookup& running = {});

// Fills the given locator for an environment; registrations limited to other environments are skipped.
void initLocator(ServiceLocator& locator, const std::string& environment,
                 const ProdConfig::EnvironmentLookup& running = {});

// What the command line's verbs use, from a filled locator.
CommandDesk::Services commandServices(ServiceLocator& locator);

// Starts what runs for the whole run: the capture session, with the tray following it and wake-ups from
// sleep told to it and to the subscription connection.
void startCaptureSession(ServiceLocator& locator);

// The views' services over a filled locator's parts.
ViewServices viewServices(ServiceLocator& locator);

} // namespace brevalo
