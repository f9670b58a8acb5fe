#include "di/graphql_module.h"

#include "app/app_config.h"
#include "data/local/local_data_source.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"
#include "data/remote/graphql/token_authorization.h"
#include "data/remote/http/http_client.h"

namespace brevalo {

GraphqlModule::GraphqlModule(std::shared_ptr<QNetworkAccessManager> network, std::shared_ptr<HttpLogger> logger,
                             rx::Scheduler& scheduler)
    : network_(std::move(network)), logger_(std::move(logger)), scheduler_(scheduler)
{}

std::shared_ptr<TokenAuthorization> GraphqlModule::authorization(std::shared_ptr<LocalDataSource> local,
                                                                 std::shared_ptr<RemoteDataSource> remote)
{
    if (!authorization_)
        authorization_ = std::make_shared<TokenAuthorization>(std::move(local), std::move(remote));
    return authorization_;
}

std::shared_ptr<GraphqlWebSocketLink> GraphqlModule::webSocketLink(const AppConfig& config,
                                                                   std::shared_ptr<LocalDataSource> local,
                                                                   std::shared_ptr<RemoteDataSource> remote)
{
    auto tokens = local->tokenStream().shareReplayLatest();
    auto auth = authorization(local, std::move(remote));
    return std::make_shared<GraphqlWebSocketLink>(
        QUrl(config.graphqlWebSocket()), [auth] { return auth->getAuthentication(); }, tokens, scheduler_,
        GraphqlWebSocketLink::Timing(), [auth](QString refused) { return auth->renewAuthentication(refused); });
}

std::shared_ptr<GraphqlHttpLink> GraphqlModule::apiLink(const AppConfig& config, std::shared_ptr<LocalDataSource> local,
                                                        std::shared_ptr<RemoteDataSource> remote)
{
    auto auth = authorization(std::move(local), std::move(remote));
    auto client = std::make_shared<HttpClient>(QStringLiteral("GraphQL"), QUrl(config.graphqlUrl()), network_, logger_,
                                               scheduler_);
    return std::make_shared<GraphqlHttpLink>(
        client, [auth] { return auth->getAuthentication(); },
        [auth](QString refused) { return auth->renewAuthentication(refused); });
}

std::shared_ptr<GraphqlClient> GraphqlModule::graphQLClient(std::shared_ptr<GraphqlHttpLink> link,
                                                            std::shared_ptr<GraphqlWebSocketLink> webSocketLink) const
{
    return std::make_shared<GraphqlClient>(std::move(link), std::move(webSocketLink));
}

} // namespace brevalo
