#pragma once

#include <QString>

#include <memory>

namespace brevalo {

class RxPreferences;

class AppModule {
public:
    // The user's preferences in the native per-user location (Linux: the XDG config folder).
    std::shared_ptr<RxPreferences> rxPrefs() const;
};

} // namespace brevalo
