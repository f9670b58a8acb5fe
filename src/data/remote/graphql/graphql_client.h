#pragma once

#include "data/remote/graphql/graphql_document.h"
#include "data/remote/graphql/graphql_result.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace brevalo {

class GraphqlHttpLink;
class GraphqlWebSocketLink;

// The GraphQL client: queries and mutations over HTTP, subscriptions over the WebSocket. It keeps no
// cache: every query goes to the network, and nothing of the program depends on cached answers.
class GraphqlClient {
public:
    GraphqlClient(std::shared_ptr<GraphqlHttpLink> http, std::shared_ptr<GraphqlWebSocketLink> webSocket);

    QCoro::Task<GraphqlResult> query(GraphqlDocument document, Json variables);
    QCoro::Task<GraphqlResult> mutate(GraphqlDocument document, Json variables);
    rx::Stream<GraphqlResult> subscribe(GraphqlDocument document, Json variables);

private:
    std::shared_ptr<GraphqlHttpLink> http_;
    std::shared_ptr<GraphqlWebSocketLink> webSocket_;
};

} // namespace brevalo
