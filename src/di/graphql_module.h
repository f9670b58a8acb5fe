#pragma once

#include <memory>

class QNetworkAccessManager;

namespace brevalo {

class AppConfig;
class GraphqlClient;
class GraphqlHttpLink;
class GraphqlWebSocketLink;
class HttpLogger;
class LocalDataSource;
class RemoteDataSource;
class TokenAuthorization;
namespace rx {
class Scheduler;
}

// The GraphQL client and its two links. Both links take their authorization from one TokenAuthorization,
// whose lock makes token check, read and renewal one critical section for all of them.
class GraphqlModule {
public:
    GraphqlModule(std::shared_ptr<QNetworkAccessManager> network, std::shared_ptr<HttpLogger> logger,
                  rx::Scheduler& scheduler);

    // Follows the stored token from the moment it is made.
    std::shared_ptr<GraphqlWebSocketLink> webSocketLink(const AppConfig& config, std::shared_ptr<LocalDataSource> local,
                                                        std::shared_ptr<RemoteDataSource> remote);
    std::shared_ptr<GraphqlHttpLink> apiLink(const AppConfig& config, std::shared_ptr<LocalDataSource> local,
                                             std::shared_ptr<RemoteDataSource> remote);
    std::shared_ptr<GraphqlClient> graphQLClient(std::shared_ptr<GraphqlHttpLink> link,
                                                 std::shared_ptr<GraphqlWebSocketLink> webSocketLink) const;

private:
    std::shared_ptr<TokenAuthorization> authorization(std::shared_ptr<LocalDataSource> local,
                                                      std::shared_ptr<RemoteDataSource> remote);

    std::shared_ptr<QNetworkAccessManager> network_;
    std::shared_ptr<HttpLogger> logger_;
    rx::Scheduler& scheduler_;
    std::shared_ptr<TokenAuthorization> authorization_;
};

} // namespace brevalo
