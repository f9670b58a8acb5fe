#pragma once

#include <memory>

class QNetworkAccessManager;

namespace brevalo {

class AppConfig;
class HttpClient;
class HttpLogger;
namespace rx {
class Scheduler;
}

// The plain-HTTP clients and what they share.
class RestModule {
public:
    // The one network manager; it honours the system's proxy settings.
    std::shared_ptr<QNetworkAccessManager> networkAccessManager() const;
    std::shared_ptr<HttpLogger> logInterceptor() const;
    // The token endpoint's client, on the web app's base address.
    std::shared_ptr<HttpClient> authenticationClient(const AppConfig& config,
                                                     std::shared_ptr<QNetworkAccessManager> network,
                                                     std::shared_ptr<HttpLogger> logger,
                                                     rx::Scheduler& scheduler) const;
    // The upload service's client; an upload may take at most 10 minutes in all.
    std::shared_ptr<HttpClient> uploadClient(const AppConfig& config, std::shared_ptr<QNetworkAccessManager> network,
                                             std::shared_ptr<HttpLogger> logger, rx::Scheduler& scheduler) const;
};

} // namespace brevalo
