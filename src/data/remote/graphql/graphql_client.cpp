#include "data/remote/graphql/graphql_client.h"

#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"

namespace brevalo {

GraphqlClient::GraphqlClient(std::shared_ptr<GraphqlHttpLink> http, std::shared_ptr<GraphqlWebSocketLink> webSocket)
    : http_(std::move(http)), webSocket_(std::move(webSocket))
{}

QCoro::Task<GraphqlResult> GraphqlClient::query(GraphqlDocument document, Json variables)
{
    auto pending = http_->execute(std::move(document), std::move(variables));
    co_return co_await pending;
}

QCoro::Task<GraphqlResult> GraphqlClient::mutate(GraphqlDocument document, Json variables)
{
    auto pending = http_->execute(std::move(document), std::move(variables));
    co_return co_await pending;
}

rx::Stream<GraphqlResult> GraphqlClient::subscribe(GraphqlDocument document, Json variables)
{
    return webSocket_->subscribe(std::move(document), std::move(variables));
}

} // namespace brevalo
