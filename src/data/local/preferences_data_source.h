#pragma once

#include "data/local/local_data_source.h"

#include <memory>

namespace brevalo {

class RxPreferences;

class PreferencesDataSource : public LocalDataSource {
public:
    explicit PreferencesDataSource(std::shared_ptr<RxPreferences> preferences);

    QCoro::Task<std::optional<bool>> isFirstTime() override;
    QCoro::Task<> saveFirstTime(bool firstTime) override;

private:
    std::shared_ptr<RxPreferences> preferences_;
};

} // namespace brevalo
