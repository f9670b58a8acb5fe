#pragma once

#include "app/app_config.h"
#include "data/remote/client_credentials.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace brevalo {

// A setting that cannot be used; the message names the environment variable that holds it.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The endpoints of the hosted service, fixed at build time. Each may be replaced at run time through
// its environment variable so that the program can be pointed at a local service.
class ProdConfig : public AppConfig {
public:
    using EnvironmentLookup = std::function<std::optional<QString>(const char* name)>;
    // How an error message names the source of a variable's value (the variable itself by default).
    using SourceNaming = std::function<std::string(const char* name)>;

    struct Endpoints {
        QString serverUrl;
        QString graphqlUrl;
        QString graphqlWebSocket;
        QString uploadUrl;
    };

    explicit ProdConfig(Endpoints endpoints);

    // The build's endpoints with the environment's overrides; throws ConfigError for an override that is
    // not an address of the expected scheme.
    static ProdConfig fromEnvironment(const EnvironmentLookup& lookup = processEnvironment(),
                                      const SourceNaming& naming = {});
    static ClientCredentials credentialsFromEnvironment(const EnvironmentLookup& lookup = processEnvironment());
    static EnvironmentLookup processEnvironment();

    QString serverUrl() const override { return endpoints_.serverUrl; }
    QString graphqlUrl() const override { return endpoints_.graphqlUrl; }
    QString graphqlWebSocket() const override { return endpoints_.graphqlWebSocket; }
    QString uploadUrl() const override { return endpoints_.uploadUrl; }

private:
    Endpoints endpoints_;
};

} // namespace brevalo
