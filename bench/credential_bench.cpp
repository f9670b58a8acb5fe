// What the sign-in token costs each GraphQL request, against a baseline of the same run:
//   build/.../bench/credential_bench
// 200 authorised queries against a local fake, with the bearer value produced by the token look-up
// (validity check, then the token) over a credential store that counts its reads, against the same 200
// queries with a fixed bearer value. Figures: time per query, the ratio to the baseline, and credential
// store reads per query (each one a D-Bus call on Linux, a possible prompt on macOS). The store is the
// system's own; run it on the session that the program would use (or under dbus-run-session).

#include "data/local/keychain_secret_store.h"
#include "data/local/preferences_data_source.h"
#include "data/local/rx_preferences.h"
#include "data/local/settings.h"
#include "data/models/device_info.h"
#include "data/models/team.h"
#include "data/models/token.h"
#include "data/remote/graphql/graphql_api_service.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"
#include "data/remote/graphql/token_authorization.h"
#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/stored_token.h"
#include "utils/streams/qt_scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace brevalo;

constexpr int queries = 200;

// The system's credential store, its reads counted.
class CountingSecretStore : public SecretStore {
public:
    explicit CountingSecretStore(std::shared_ptr<SecretStore> inner) : inner_(std::move(inner)) {}

    int reads = 0;
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        ++reads;
        return inner_->read(key);
    }
    QCoro::Task<> write(const QString& key, const QString& value) override { return inner_->write(key, value); }
    QCoro::Task<> remove(const QString& key) override { return inner_->remove(key); }

private:
    std::shared_ptr<SecretStore> inner_;
};

struct Run {
    double msPerQuery = 0;
    double readsPerQuery = 0;
};

Run measure(GraphqlApiService& api, const CountingSecretStore* store)
{
    const DeviceInfo device = DeviceInfo::create([](auto& b) { b.os = QStringLiteral("linux"); });
    // One query first, so that connection set-up and the first token load are not counted.
    test::await(api.saveAccessDevice(device));
    const int readsBefore = store ? store->reads : 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < queries; ++i)
        test::await(api.saveAccessDevice(device));
    return Run{double(timer.nsecsElapsed()) / 1e6 / queries,
               store ? double(store->reads - readsBefore) / queries : 0.0};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    test::FakeHttpServer server([](const test::FakeHttpServer::Request&) {
        return test::FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})");
    });
    rx::QtScheduler scheduler;
    auto network = std::make_shared<QNetworkAccessManager>();
    auto logger = std::make_shared<HttpLogger>([](const QString&) {});
    auto http = std::make_shared<HttpClient>(QStringLiteral("GraphQL"), server.url(QStringLiteral("/graphql")), network,
                                             logger, scheduler);

    auto secrets = std::make_shared<CountingSecretStore>(
        std::make_shared<KeychainSecretStore>(QStringLiteral("com.brevalo.controller.bench")));
    auto preferences = std::make_shared<RxPreferences>(folder.filePath(QStringLiteral("preferences.json")));
    auto settings = std::make_shared<Settings>(preferences);
    auto local = std::make_shared<PreferencesDataSource>(
        preferences, secrets, std::make_shared<rx::BehaviorSubject<std::optional<UserInfo>>>(std::nullopt), settings);
    test::await(local->saveToken(test::storedToken()));
    settings->team.set(Team::create([](Team::Builder& b) { b.id = QStringLiteral("team-1"); }));
    auto authorization = std::make_shared<TokenAuthorization>(local, nullptr);
    // No subscription runs here: the socket link is never connected.
    auto socket = std::make_shared<GraphqlWebSocketLink>(
        QUrl(QStringLiteral("ws://127.0.0.1:1/graphql")), []() -> QCoro::Task<QString> { co_return QString(); },
        rx::Stream<std::optional<Token>>([](const auto&) {}), scheduler);

    GraphqlApiService looked(
        std::make_shared<GraphqlClient>(
            std::make_shared<GraphqlHttpLink>(http, [authorization] { return authorization->getAuthentication(); }),
            socket),
        settings);
    GraphqlApiService fixed(std::make_shared<GraphqlClient>(
                                std::make_shared<GraphqlHttpLink>(
                                    http, []() -> QCoro::Task<QString> { co_return QStringLiteral("Bearer x"); }),
                                socket),
                            settings);

    // Interleaved, so that a drift of the machine's speed touches both alike.
    Run lookedUp, baseline;
    for (int round = 0; round < 3; ++round) {
        const Run b = measure(fixed, nullptr);
        const Run l = measure(looked, secrets.get());
        baseline.msPerQuery += b.msPerQuery / 3;
        lookedUp.msPerQuery += l.msPerQuery / 3;
        lookedUp.readsPerQuery += l.readsPerQuery / 3;
    }
    std::printf("%d queries x 3 rounds\n", queries);
    std::printf("with the token look-up: %.3f ms per query, %.2f credential store reads per query\n",
                lookedUp.msPerQuery, lookedUp.readsPerQuery);
    std::printf("fixed bearer value (baseline): %.3f ms per query\n", baseline.msPerQuery);
    std::printf("ratio: %.3fx the baseline\n", lookedUp.msPerQuery / baseline.msPerQuery);
    return 0;
}
