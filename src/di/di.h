#pragma once

#include "app/command_desk.h"
#include "app/prod_config.h"
#include "di/service_locator.h"
#include "ui/root/view_module.h"

#include <string>

namespace brevalo {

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

// What the view module is handed: a filled locator's parts.
ViewModuleHost viewModuleHost(ServiceLocator& locator);

} // namespace brevalo
