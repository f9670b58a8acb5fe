#include "di/rest_module.h"

#include "app/app_config.h"
#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

namespace brevalo {

std::shared_ptr<QNetworkAccessManager> RestModule::networkAccessManager() const
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    return std::make_shared<QNetworkAccessManager>();
}

std::shared_ptr<HttpLogger> RestModule::logInterceptor() const
{
    return std::make_shared<HttpLogger>();
}

std::shared_ptr<HttpClient> RestModule::authenticationClient(const AppConfig& config,
                                                             std::shared_ptr<QNetworkAccessManager> network,
                                                             std::shared_ptr<HttpLogger> logger,
                                                             rx::Scheduler& scheduler) const
{
    return std::make_shared<HttpClient>(QStringLiteral("HttpUnauthenticated"), QUrl(config.serverUrl()),
                                        std::move(network), std::move(logger), scheduler);
}

std::shared_ptr<HttpClient> RestModule::uploadClient(const AppConfig& config,
                                                     std::shared_ptr<QNetworkAccessManager> network,
                                                     std::shared_ptr<HttpLogger> logger, rx::Scheduler& scheduler) const
{
    HttpTimeouts timeouts;
    timeouts.totalMs = 10 * 60 * 1000;
    return std::make_shared<HttpClient>(QStringLiteral("HttpUpload"), QUrl(config.uploadUrl()), std::move(network),
                                        std::move(logger), scheduler, timeouts);
}

} // namespace brevalo
