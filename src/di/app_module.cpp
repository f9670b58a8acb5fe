#include "di/app_module.h"

#include "data/local/keychain_secret_store.h"
#include "data/local/rx_preferences.h"

#include <QSettings>

namespace brevalo {
namespace {

// The file that QSettings chooses for a ".json" format of this organisation and application, so the
// preferences stay where earlier versions kept them (each system's per-user settings folder). The
// format only names the file: the store reads and writes it itself.
QString preferencesFilePath()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("json"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
        [](QIODevice&, const QSettings::SettingsMap&) { return true; });
    return QSettings(format, QSettings::UserScope, QStringLiteral("Brevalo"), QStringLiteral("brevalo_screen_capture"))
        .fileName();
}

} // namespace

std::shared_ptr<RxPreferences> AppModule::rxPrefs() const
{
    return std::make_shared<RxPreferences>(preferencesFilePath());
}

std::shared_ptr<SecretStore> AppModule::secretStore() const
{
    return std::make_shared<KeychainSecretStore>(QStringLiteral("com.brevalo.controller"));
}

} // namespace brevalo
