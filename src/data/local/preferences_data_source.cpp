#include "data/local/preferences_data_source.h"

#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"

namespace brevalo {

PreferencesDataSource::PreferencesDataSource(std::shared_ptr<RxPreferences> preferences)
    : preferences_(std::move(preferences))
{
}

QCoro::Task<std::optional<bool>> PreferencesDataSource::isFirstTime()
{
    co_return co_await preferences_->getBool(PreferencesKeys::firstTime);
}

QCoro::Task<> PreferencesDataSource::saveFirstTime(bool firstTime)
{
    co_await preferences_->setBool(PreferencesKeys::firstTime, firstTime);
}

} // namespace brevalo
