#include "di/app_module.h"

#include "data/local/json_settings_format.h"
#include "data/local/keychain_secret_store.h"
#include "data/local/rx_preferences.h"

#include <QSettings>

namespace brevalo {

std::shared_ptr<RxPreferences> AppModule::rxPrefs() const
{
    return std::make_shared<RxPreferences>(std::make_unique<QSettings>(
        jsonSettingsFormat(), QSettings::UserScope, QStringLiteral("Brevalo"), QStringLiteral("brevalo_screen_capture")));
}

std::shared_ptr<SecretStore> AppModule::secretStore() const
{
    return std::make_shared<KeychainSecretStore>(QStringLiteral("com.brevalo.controller"));
}

} // namespace brevalo
