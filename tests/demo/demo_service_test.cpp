// The demo service against the program's own remote side: what the program sends, the service must take,
// and what the service answers, the program must read. Bad input gets a clear 4xx.
#include "demo_catalogue.h"
#include "demo_service.h"
#include "oauth_desk.h"
#include "subscription_hub.h"

#include "capture/screen_capturer_repository_impl.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "data/remote/graphql/graphql_api_service.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/graphql/graphql_web_socket_link.h"
#include "data/remote/graphql/token_authorization.h"
#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "data/remote/restapi/rest_api_service.h"
#include "data/repositories/asset_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "support/await.h"
#include "support/capture_pictures.h"
#include "support/fake_screen.h"
#include "support/fixed_device_info.h"
#include "support/in_memory_secret_store.h"
#include "support/local_stores.h"
#include "support/private_file_check.h"
#include "support/temporary_preferences.h"
#include "utils/log_file.h"
#include "utils/streams/virtual_scheduler.h"

#include <QHttpMultiPart>
#include <QImage>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gmock/gmock.h>

namespace brevalo::test {
namespace {

using demo::DemoService;
using testing::Each;
using testing::HasSubstr;

const QString kClientId = QStringLiteral("demo-client-00017");
const QString kClientSecret = QStringLiteral("demo-secret-0000000000000000000000000000043");
const QString kUser = QStringLiteral("demo@brevalo.test");
const QString kPassword = QStringLiteral("correct horse");

// The service in this process, and the program's remote side pointed at it: the HTTP clients, the store in a
// temporary folder, the token authorization, both GraphQL links and the repositories.
struct DemoFixture {
    QTemporaryDir data;
    DemoService service{{0, 0, 0, QDir(data.path()), 3600, 60'000, kClientId, kClientSecret, kUser, kPassword, {}}};
    bool started = service.start();
    rx::VirtualScheduler time;
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    // The program's own logger, which writes to its category: the log-file test reads what it wrote.
    std::shared_ptr<HttpLogger> logger = std::make_shared<HttpLogger>();
    std::shared_ptr<HttpClient> authentication =
        std::make_shared<HttpClient>(QStringLiteral("HttpUnauthenticated"), service.serverUrl(), network, logger, time);
    std::shared_ptr<HttpClient> upload =
        std::make_shared<HttpClient>(QStringLiteral("HttpUpload"), service.uploadUrl(), network, logger, time);
    std::shared_ptr<HttpClient> graphqlHttp =
        std::make_shared<HttpClient>(QStringLiteral("GraphQL"), service.graphqlUrl(), network, logger, time);
    TemporaryPreferences temporary;
    std::shared_ptr<RxPreferences> file = temporary.open();
    LocalStores stores{file};
    std::shared_ptr<Settings> settings = stores.settings;
    std::shared_ptr<PreferencesDataSource> local = stores.local;
    std::shared_ptr<RestApiService> rest =
        std::make_shared<RestApiService>(authentication, upload, ClientCredentials(kClientId, kClientSecret));
    std::shared_ptr<TokenAuthorization> authorization = std::make_shared<TokenAuthorization>(local, rest);
    std::shared_ptr<GraphqlWebSocketLink> socketLink = std::make_shared<GraphqlWebSocketLink>(
        service.graphqlWebSocketUrl(), [auth = authorization] { return auth->getAuthentication(); },
        local->tokenStream().shareReplayLatest(), time);
    std::shared_ptr<GraphqlApiService> api = std::make_shared<GraphqlApiService>(
        std::make_shared<GraphqlClient>(std::make_shared<GraphqlHttpLink>(
                                            graphqlHttp, [auth = authorization] { return auth->getAuthentication(); }),
                                        socketLink),
        settings);
    std::shared_ptr<UserRepositoryImpl> users =
        std::make_shared<UserRepositoryImpl>(rest, local, settings, api, std::make_shared<FixedDeviceInfo>());
    std::shared_ptr<AssetRepositoryImpl> assets = std::make_shared<AssetRepositoryImpl>(local, settings, api, rest);

    ~DemoFixture()
    {
        // The socket link follows the token: signing out closes its connection before the clock goes.
        try {
            await(local->logout());
        } catch (...) {
        }
        processEventsUntil([] { return false; }, 50);
    }

    void signInToFirstTeam()
    {
        await(users->login(kUser, kPassword), 10000);
        const UserInfo info = await(users->loadAndSaveUserInfo(), 10000);
        ASSERT_TRUE(info.profile().teams());
        settings->team.set(info.profile().teams()->constFirst());
    }

    QueryAsset screenCaptures(const QString& search = {}) const
    {
        return QueryAsset::create([&](QueryAsset::Builder& b) {
            b.appType = QStringLiteral("screenCaptureApp");
            b.nameContains = search;
        });
    }

    // A raw request, for what the program itself never sends.
    std::pair<int, QByteArray> post(const QUrl& url, const QByteArray& type, const QByteArray& body,
                                    const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        std::unique_ptr<QNetworkReply> reply(network->post(request, body));
        processEventsUntil([&] { return reply->isFinished(); }, 10000);
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

    QByteArray clientAuthorization() const { return "Basic " + (kClientId + u':' + kClientSecret).toUtf8().toBase64(); }
};

QString writePng(const QTemporaryDir& folder, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x13, 0x98, 0x8A));
    const QString path = folder.filePath(QStringLiteral("capture.png"));
    image.save(path, "PNG");
    return path;
}

TEST(DemoServiceTest, SignInRegistersTheDeviceAndListsTheTeamsScreenCaptureAssetsPageByPage)
{
    DemoFixture f;
    ASSERT_TRUE(f.started) << f.service.error().toStdString();
    f.signInToFirstTeam();
    EXPECT_TRUE(await(f.users->saveDeviceInfo(), 10000));
    EXPECT_EQ(f.service.catalogue().deviceCount(), 1);

    QStringList names;
    std::optional<QString> cursor;
    int pages = 0;
    while (true) {
        const AssetsResult page = await(f.api->getAssets(20, cursor, f.screenCaptures()), 10000);
        ++pages;
        for (const Asset& asset : *page.items()) {
            names << *asset.name();
            EXPECT_EQ(asset.appType(), QStringLiteral("screenCaptureApp"));
            EXPECT_TRUE(asset.snapshotDuration());
        }
        if (!page.pageInfo()->hasNextPage().value_or(false))
            break;
        cursor = page.pageInfo()->endCursor();
    }
    // Fifty boards and the continuous one; the web page, the clock, the video and the weather are left out.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(names.size(), 51);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 51);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);

    const AssetsResult lobby = await(f.api->getAssets(20, std::nullopt, f.screenCaptures(QStringLiteral("lObBy"))));
    ASSERT_EQ(lobby.items()->size(), 5);
    for (const Asset& asset : *lobby.items())
        EXPECT_THAT(asset.name()->toStdString(), HasSubstr("Lobby"));
}

TEST(DemoServiceTest, ACaptureUploadedWithSignedOptionsIsKeptAsThePngThatWasSent)
{
    DemoFixture f;
    ASSERT_TRUE(f.started);
    f.signInToFirstTeam();
    const AssetsResult page = await(f.api->getAssets(20, std::nullopt, f.screenCaptures()));
    const Asset asset = page.items()->constFirst();

    // The params' keys are not in alphabetical order: the signature holds only if their text is kept.
    const UploadOptions options = await(f.api->getUploadOptions(*asset.id()));
    ASSERT_TRUE(options.params);
    std::vector<std::string> keys;
    for (const auto& [key, value] : options.params->items())
        keys.push_back(key);
    EXPECT_FALSE(std::is_sorted(keys.begin(), keys.end()));

    QTemporaryDir captures;
    const UploadResponse response = await(f.assets->uploadCaptureImage(asset, writePng(captures, 1280, 720)), 15000);
    EXPECT_EQ(response.httpCode(), 200);
    EXPECT_TRUE(response.assemblyId());

    const auto upload = f.service.catalogue().lastUpload(*asset.id());
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->width, 1280);
    EXPECT_EQ(upload->height, 720);
    EXPECT_EQ(QImage(upload->filePath).width(), 1280);
    EXPECT_EQ(upload->fileName, QStringLiteral("capture.png"));
}

TEST(DemoServiceTest, AnExpiredTokenIsRenewedOnceAndItsRefreshTokenCannotBeUsedAgain)
{
    DemoFixture f;
    ASSERT_TRUE(f.started);
    f.signInToFirstTeam();
    const QString firstRefresh = await(f.local->token())->refreshToken();
    // Saved two hours ago: the next request renews it first.
    f.file->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch() - 7'200'000);
    await(f.api->getProfile(), 10000);
    EXPECT_EQ(f.service.oauth().issued(), 2);
    EXPECT_NE(await(f.local->token())->refreshToken(), firstRefresh);

    try {
        await(f.rest->requestToken(TokenRequest::renewal(firstRefresh)), 10000);
        FAIL() << "a used refresh token was taken again";
    } catch (const ResponseException& e) {
        EXPECT_EQ(e.statusCode(), 400);
    }
}

TEST(DemoServiceTest, TheSubscriptionDeliversTheAssetsChangesFromTheDemoPage)
{
    DemoFixture f;
    ASSERT_TRUE(f.started);
    f.signInToFirstTeam();
    const Asset asset = await(f.api->getAssets(1, std::nullopt, f.screenCaptures())).items()->constFirst();

    QStringList mutations;
    auto subscription = f.api->subscribeAsset(*asset.id()).listen([&](const SubscriptionResponse& change) {
        mutations << change.mutation().value_or(QString());
    });
    ASSERT_TRUE(processEventsUntil([&] { return f.service.subscriptions().activeSubscriptions() == 1; }, 10000));

    ASSERT_TRUE(f.service.catalogue().setSnapshotDuration(*asset.id(), 0));
    ASSERT_TRUE(processEventsUntil([&] { return mutations.size() == 1; }, 10000));
    EXPECT_EQ(await(f.api->getAsset(*asset.id()))->snapshotDuration(), 0);

    ASSERT_TRUE(f.service.catalogue().remove(*asset.id()));
    ASSERT_TRUE(processEventsUntil([&] { return mutations.size() == 2; }, 10000));
    EXPECT_EQ(mutations, (QStringList{QStringLiteral("UPDATE"), QStringLiteral("DELETE")}));
    EXPECT_FALSE(await(f.api->getAsset(*asset.id())));
    subscription.cancel();
}

TEST(DemoServiceTest, BadInputGetsAClearClientError)
{
    DemoFixture f;
    ASSERT_TRUE(f.started);
    const QUrl token = f.service.serverUrl().resolved(QUrl(QStringLiteral("oauth/token")));
    const QByteArray form = "grant_type=password&username=demo%40brevalo.test&password=correct+horse";
    const QByteArray formType = "application/x-www-form-urlencoded";
    const QList<QPair<QByteArray, QByteArray>> client{{"Authorization", f.clientAuthorization()}};

    struct Case {
        const char* what;
        QUrl url;
        QByteArray type;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int status;
    };
    const std::vector<Case> cases{
        {"the right sign-in", token, formType, form, client, 200},
        {"a JSON body at the token endpoint", token, "application/json", R"({"grant_type":"password"})", client, 415},
        {"an unknown user", token, formType, "grant_type=password&username=eve&password=correct+horse", client, 400},
        {"a wrong password", token, formType, "grant_type=password&username=demo%40brevalo.test&password=x", client,
         400},
        {"no client authentication", token, formType, form, {}, 401},
        {"an unknown grant", token, formType, "grant_type=client_credentials", client, 400},
        {"GraphQL without a token",
         f.service.graphqlUrl(),
         "application/json",
         R"({"query":"query ReadProfile{me{_id}}"})",
         {},
         401},
        {"an upload that is not a form",
         f.service.uploadUrl().resolved(QUrl(QStringLiteral("assemblies"))),
         "application/json",
         "{}",
         {},
         415},
        {"an upload form cut short",
         f.service.uploadUrl().resolved(QUrl(QStringLiteral("assemblies"))),
         "multipart/form-data; boundary=xyz",
         "--xyz\r\ncontent-disposition: form-data; name=\"params\"\r\n\r\n{}",
         {},
         400},
        // A page elsewhere that reaches 127.0.0.1 through a name of its own (DNS rebinding).
        {"another site's name as Host", token, formType, form, {{"Host", "attacker.example:80"}, client[0]}, 421},
        {"a body over 1 MiB", token, formType, QByteArray(2 * 1024 * 1024, 'x'), client, 413},
        {"GraphQL nested 100,000 deep",
         f.service.graphqlUrl(),
         "application/json",
         QByteArray(100000, '[') + QByteArray(100000, ']'),
         {},
         401},
    };
    for (const Case& c : cases) {
        const auto [status, body] = f.post(c.url, c.type, c.body, c.headers);
        EXPECT_EQ(status, c.status) << c.what << ": " << body.toStdString();
    }
}

TEST(DemoServiceTest, AnUploadWhoseSignatureOrFileIsWrongIsRefusedAndNothingIsKept)
{
    DemoFixture f;
    ASSERT_TRUE(f.started);
    f.signInToFirstTeam();
    const Asset asset = await(f.api->getAssets(1, std::nullopt, f.screenCaptures())).items()->constFirst();
    const UploadOptions options = await(f.api->getUploadOptions(*asset.id()));
    const QByteArray params = QByteArray::fromStdString(options.params.value_or(Json()).dump());
    const QByteArray signature = options.signature.value_or(QString()).toUtf8();
    QTemporaryDir captures;
    QFile png(writePng(captures, 64, 36));
    png.open(QIODevice::ReadOnly);
    const QByteArray pngBytes = png.readAll();

    const auto send = [&](const QByteArray& sentParams, const QByteArray& sentSignature, const QByteArray& file) {
        const QByteArray boundary = "demo-boundary";
        QByteArray body;
        const auto part = [&](const QByteArray& name, const QByteArray& value, const QByteArray& extra = {}) {
            body += "--" + boundary + "\r\ncontent-disposition: form-data; name=\"" + name + "\"" + extra + "\r\n\r\n" +
                    value + "\r\n";
        };
        part("params", sentParams);
        part("signature", sentSignature);
        part("name", "capture.png");
        part("fileID", "1");
        part("file", file, "; filename=\"capture.png\"");
        body += "--" + boundary + "--\r\n";
        return f
            .post(f.service.uploadUrl().resolved(QUrl(QStringLiteral("assemblies"))),
                  "multipart/form-data; boundary=" + boundary, body)
            .first;
    };
    // Re-serialised with sorted keys: the same values, another text, so another signature.
    QByteArray sortedParams = params;
    sortedParams.replace("\"template_id\":\"screen-capture-to-asset\",", "");
    sortedParams.insert(sortedParams.size() - 1, ",\"template_id\":\"screen-capture-to-asset\"");
    EXPECT_EQ(send(sortedParams, signature, pngBytes), 403);
    EXPECT_EQ(send(params, "sha384:00", pngBytes), 403);
    EXPECT_EQ(send(params, signature, "GIF89a not a png"), 400);
    EXPECT_FALSE(f.service.catalogue().lastUpload(*asset.id()));
    EXPECT_EQ(send(params, signature, pngBytes), 200);
    EXPECT_TRUE(f.service.catalogue().lastUpload(*asset.id()));
}

TEST(DemoServiceTest, TheLogFileOfASignInCaptureAndUploadHoldsNoSecret)
{
    QTemporaryDir logs;
    LogFile log(logs.filePath(QStringLiteral("brevalo.log")));
    log.install();
    QLoggingCategory::setFilterRules(QStringLiteral("brevalo.*=true"));
    QStringList secrets{kPassword, kClientSecret};
    {
        DemoFixture f;
        ASSERT_TRUE(f.started);
        f.signInToFirstTeam();
        secrets << await(f.local->token())->accessToken() << await(f.local->token())->refreshToken();
        await(f.users->saveDeviceInfo(), 10000);
        // A renewal, so that a second token set passes through the logs too.
        f.file->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch() - 7'200'000);
        const Asset asset = await(f.api->getAssets(1, std::nullopt, f.screenCaptures())).items()->constFirst();
        secrets << await(f.local->token())->accessToken() << await(f.local->token())->refreshToken();

        auto screen = std::make_shared<FakeScreen>();
        screen->screen = test::patternPicture(QSize(1920, 1080));
        QTemporaryDir documents;
        ScreenCapturerRepositoryImpl capturer(
            screen, [&] { return documents.path(); }, [] { return QDateTime::currentMSecsSinceEpoch(); });
        const Screenshot shot = await(capturer.captureScreen(*asset.id(), 1280), 10000);
        await(f.assets->uploadCaptureImage(asset, shot.path()), 15000);
        EXPECT_EQ(f.service.catalogue().lastUpload(*asset.id())->width, 1280);
    }
    QLoggingCategory::setFilterRules(QString());

    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The log did see the exchanges: the token calls, the GraphQL requests and the upload.
    EXPECT_THAT(text.toStdString(), HasSubstr("/oauth/token"));
    EXPECT_THAT(text.toStdString(), HasSubstr("assemblies"));
    for (const QString& secret : secrets) {
        ASSERT_GE(secret.size(), 12);
        EXPECT_FALSE(text.contains(secret)) << "a secret reached the log file";
    }
    test::expectPrivate(log.path());
}

} // namespace
} // namespace brevalo::test
