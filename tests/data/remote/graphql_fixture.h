#pragma once

#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "data/remote/graphql/graphql_api_service.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"
#include "data/remote/graphql/token_authorization.h"
#include "data/remote/remote_fixture.h"
#include "support/fake_graphql_socket_server.h"
#include "support/in_memory_secret_store.h"
#include "support/local_stores.h"
#include "support/stored_token.h"
#include "support/temporary_preferences.h"

#include <QDateTime>

namespace brevalo::test {

// The whole GraphQL side against fakes: the token endpoint and the GraphQL endpoint on one HTTP server,
// the WebSocket endpoint on another, a real store in a temporary file.
struct GraphqlFixture : RemoteFixture {
    FakeGraphqlSocketServer sockets;
    TemporaryPreferences temporary;
    std::shared_ptr<RxPreferences> file = temporary.open();
    std::shared_ptr<SecretStore> secrets;
    LocalStores stores{file, secrets};
    std::shared_ptr<Settings> settings = stores.settings;
    std::shared_ptr<PreferencesDataSource> local = stores.local;
    std::shared_ptr<RestApiService> rest = std::make_shared<RestApiService>(
        authentication, upload, ClientCredentials(QStringLiteral("id"), QStringLiteral("secret")));
    std::shared_ptr<TokenAuthorization> authorization = std::make_shared<TokenAuthorization>(local, rest);
    std::shared_ptr<HttpClient> graphqlHttp = std::make_shared<HttpClient>(
        QStringLiteral("GraphQL"), server.url(QStringLiteral("/graphql")), network, logger, time);
    std::shared_ptr<GraphqlHttpLink> httpLink = std::make_shared<GraphqlHttpLink>(
        graphqlHttp, [auth = authorization] { return auth->getAuthentication(); },
        [auth = authorization](QString refused) { return auth->renewAuthentication(refused); });
    std::shared_ptr<GraphqlWebSocketLink> socketLink;
    std::shared_ptr<GraphqlClient> client;
    std::shared_ptr<GraphqlApiService> api;

    int tokenRequests = 0;
    // The GraphQL endpoint's answer; the token endpoint answers with a fresh token.
    std::function<FakeHttpServer::Reply(const FakeHttpServer::Request&)> graphql = [](const auto&) {
        return FakeHttpServer::Reply::json(200, R"({"data":{}})");
    };
    std::function<FakeHttpServer::Reply()> tokenEndpoint = [] { return FakeHttpServer::Reply::json(200, tokenAnswer); };

    explicit GraphqlFixture(std::shared_ptr<SecretStore> secretStore = std::make_shared<InMemorySecretStore>())
        : secrets(std::move(secretStore))
    {
        server.setHandler([this](const FakeHttpServer::Request& request) {
            if (request.path.endsWith(u"/oauth/token")) {
                ++tokenRequests;
                return tokenEndpoint();
            }
            return graphql(request);
        });
    }

    // Builds the WebSocket link, which starts following the stored token at once.
    void connectSockets()
    {
        socketLink = std::make_shared<GraphqlWebSocketLink>(
            sockets.url(), [auth = authorization] { return auth->getAuthentication(); },
            local->tokenStream().shareReplayLatest(), time, GraphqlWebSocketLink::Timing(),
            [auth = authorization](QString refused) { return auth->renewAuthentication(refused); });
        client = std::make_shared<GraphqlClient>(httpLink, socketLink);
        api = std::make_shared<GraphqlApiService>(client, settings);
    }

    void signIn(const Token& token = storedToken(), std::optional<qint64> ageSeconds = 0)
    {
        await(local->saveToken(token));
        if (ageSeconds)
            file->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch() - *ageSeconds * 1000);
        else
            file->remove(PreferencesKeys::updateTokenTime);
    }

    void chooseTeam(const char* id = "team-1")
    {
        settings->team.set(Team::create([&](Team::Builder& b) { b.id = QString::fromLatin1(id); }));
    }

    std::vector<FakeHttpServer::Request> graphqlRequests() const
    {
        std::vector<FakeHttpServer::Request> found;
        for (const auto& request : server.requests())
            if (request.path == u"/graphql")
                found.push_back(request);
        return found;
    }
};

} // namespace brevalo::test
