#pragma once

#include <QString>

#include <memory>

namespace brevalo {

class RxPreferences;
class SecretStore;

class AppModule {
public:
    // The user's preferences in the native per-user location (Linux: the XDG config folder).
    std::shared_ptr<RxPreferences> rxPrefs() const;
    // The operating system's credential store, for the sign-in token.
    std::shared_ptr<SecretStore> secretStore() const;
};

} // namespace brevalo
