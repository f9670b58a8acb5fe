#pragma once

#include "data/local/preferences_data_source.h"
#include "data/local/rx_preferences.h"
#include "data/local/secret_store.h"
#include "data/local/settings.h"
#include "support/in_memory_secret_store.h"

#include <memory>

namespace brevalo::test {

// The preferences store and the settings table over one file, as the composition root makes them.
struct LocalStores {
    explicit LocalStores(std::shared_ptr<RxPreferences> preferences,
                         std::shared_ptr<SecretStore> secrets = std::make_shared<InMemorySecretStore>())
        : file(std::move(preferences)), settings(std::make_shared<Settings>(file)),
          local(std::make_shared<PreferencesDataSource>(
              file, std::move(secrets), std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt),
              settings))
    {}

    std::shared_ptr<RxPreferences> file;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<PreferencesDataSource> local;
};

} // namespace brevalo::test
