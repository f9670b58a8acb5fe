#pragma once

#include "data/local/settings.h"
#include "support/temporary_preferences.h"

#include <memory>

namespace brevalo::test {

// The settings table over a preferences file in a temporary folder.
struct TemporarySettings {
    TemporaryPreferences file;
    std::shared_ptr<RxPreferences> preferences = file.open();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>(preferences);
};

} // namespace brevalo::test
