#include "data/local/preferences_capture_grant_store.h"

#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "utils/log_categories.h"

namespace brevalo {

PreferencesCaptureGrantStore::PreferencesCaptureGrantStore(std::shared_ptr<RxPreferences> preferences)
    : preferences_(std::move(preferences))
{}

std::optional<QString> PreferencesCaptureGrantStore::load() const
{
    if (unsaved_)
        return *unsaved_;
    try {
        auto grant = preferences_->getString(PreferencesKeys::screenCastRestoreToken);
        return grant && !grant->isEmpty() ? grant : std::nullopt;
    } catch (const PreferenceTypeError&) {
        return std::nullopt;
    }
}

void PreferencesCaptureGrantStore::save(const std::optional<QString>& grant)
{
    unsaved_ = grant;
    try {
        if (grant)
            preferences_->setString(PreferencesKeys::screenCastRestoreToken, *grant);
        else
            preferences_->remove(PreferencesKeys::screenCastRestoreToken);
        unsaved_.reset();
    } catch (const PreferenceWriteError& error) {
        // The status says that the settings are not saved; this run keeps the grant.
        qCWarning(lcCapture, "the screen permission is kept until the program ends, not stored: %s", error.what());
    }
}

} // namespace brevalo
