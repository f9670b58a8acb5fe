#pragma once

#include "di/service_locator.h"

#include <string>

namespace brevalo {

// The one process-wide locator.
ServiceLocator& locator();

// Fills the locator for the environment "prod" and returns it. Throws ConfigError for an unusable
// endpoint override.
ServiceLocator& configureDependencies();

// Fills the given locator for an environment; registrations limited to other environments are skipped.
void initLocator(ServiceLocator& locator, const std::string& environment);

} // namespace brevalo
