#include "data/models/graphql_error_extensions.h"
#include "data/remote/graphql/graphql_documents.h"
#include "data/remote/graphql_fixture.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using testing::ElementsAre;

class GraphqlApiServiceTest : public testing::Test, public test::GraphqlFixture {
protected:
    GraphqlApiServiceTest()
    {
        connectSockets();
        signIn(test::storedToken(), 0);
    }

    Json lastBody() const
    {
        const auto requests = graphqlRequests();
        return Json::parse(requests.back().body.toStdString());
    }
};

std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

TEST_F(GraphqlApiServiceTest, AssetPagesAreAskedWithTheirVariablesInOrder)
{
    chooseTeam("team-7");
    graphql = [](const auto&) {
        return FakeHttpServer::Reply::json(
            200,
            R"({"data":{"assets":{"page":{"edges":[{"node":{"_id":"a1","originalFileName":"Lobby"},"cursor":"c1"}],)"
            R"("pageInfo":{"endCursor":"c1","hasNextPage":false}}}}})");
    };
    const QueryAsset query = QueryAsset::create([](QueryAsset::Builder& b) {
        b.appType = QStringLiteral("screenCaptureApp");
        b.nameContains = QString();
    });
    const AssetsResult page = await(api->getAssets(20, std::nullopt, query));
    EXPECT_EQ(page.length(), 1);

    const Json body = lastBody();
    EXPECT_THAT(keysOf(body), ElementsAre("operationName", "variables", "query"));
    EXPECT_TRUE(body["operationName"].is_null());
    EXPECT_EQ(body["variables"].dump(),
              R"({"nAfter":"","nFirst":20,"nQuery":{"appType":"screenCaptureApp","originalFileName_contains":""},)"
              R"("nSort":{"originalFileName":"ASC"},"nTeamId":"team-7"})");
    EXPECT_EQ(body["query"].get<std::string>(),
              GraphqlDocument(QString::fromLatin1(GraphqlDocuments::readAssets.data())).printed().toStdString());
    EXPECT_EQ(graphqlRequests().back().header("Authorization"), "Bearer stored-access");
}

TEST_F(GraphqlApiServiceTest, DocumentsArePrintedFromTheirTokens)
{
    EXPECT_EQ(GraphqlDocument(QString::fromLatin1(GraphqlDocuments::saveAccessDevice)).printed(),
              QStringLiteral("mutation SaveAccessDevice($nTeamId:String!$nPayload:JSONObject!)"
                             "{saveAccessDevice(teamId:$nTeamId payload:$nPayload)}"));
    EXPECT_EQ(GraphqlDocument(QString::fromLatin1(GraphqlDocuments::readProfile)).printed(),
              QStringLiteral("query ReadProfile{me{_id accountId brandingData email feature firstName lastName name "
                             "teams{_id permissions name role}username}}"));
    // The asset queries share their field list in the source; on the wire each is whole.
    const QString assetFields = QStringLiteral("{_id type fileType appType webType originalFileName thumbnail bucket "
                                               "createdAt AWSS3ID status subType youtubeType commonType tags "
                                               "lastUpdatedDate teamId path snapshotDuration snapshotResolution}");
    EXPECT_EQ(GraphqlDocument(QString::fromLatin1(GraphqlDocuments::readAsset.data())).printed(),
              QStringLiteral("query ReadAsset($nTeamId:String!$nQuery:QueryAssetInput!)"
                             "{assets(teamId:$nTeamId query:$nQuery){page{edges{node") +
                  assetFields + QStringLiteral("}}}}"));
    EXPECT_EQ(GraphqlDocument(QString::fromLatin1(GraphqlDocuments::readAssets.data())).printed(),
              QStringLiteral("query ReadAssets($nTeamId:String!$nQuery:QueryAssetInput!$nFirst:Int!$nAfter:String!"
                             "$nSort:AssetSort!){assets(teamId:$nTeamId query:$nQuery first:$nFirst after:$nAfter "
                             "sort:$nSort){page{edges{node") +
                  assetFields + QStringLiteral("}pageInfo{endCursor hasNextPage hasPreviousPage startCursor}}}}"));
    EXPECT_EQ(GraphqlDocument(QString::fromLatin1(GraphqlDocuments::subscription)).operationType(),
              GraphqlOperationType::Subscription);
    EXPECT_EQ(GraphqlDocument(QStringLiteral("query Q { a(s: \"x, y\") # comment\n }")).printed(),
              QStringLiteral("query Q{a(s:\"x, y\")}"));
}

TEST_F(GraphqlApiServiceTest, SingleAssetsAndTheProfile)
{
    chooseTeam();
    graphql = [](const FakeHttpServer::Request& request) {
        if (request.body.contains("ReadProfile"))
            return FakeHttpServer::Reply::json(200, R"({"data":{"me":{"_id":"p1","teams":[{"_id":"t1"}]}}})");
        if (request.body.contains("\"_id\":\"none\""))
            return FakeHttpServer::Reply::json(200, R"({"data":{"assets":{"page":{"edges":[]}}}})");
        return FakeHttpServer::Reply::json(
            200, R"({"data":{"assets":{"page":{"edges":[{"node":{"_id":"first"}},{"node":{"_id":"second"}}]}}}})");
    };
    EXPECT_EQ(await(api->getAsset(QStringLiteral("none"))), std::nullopt);
    EXPECT_EQ(await(api->getAsset(QStringLiteral("a")))->id(), QStringLiteral("first"));
    EXPECT_EQ(lastBody()["variables"].dump(), R"({"nQuery":{"_id":"a"},"nTeamId":"team-1"})");

    await(local->logout());
    signIn(test::storedToken(), 0);
    const Profile profile = await(api->getProfile());
    EXPECT_EQ(profile.id(), QStringLiteral("p1")) << "the profile needs no chosen team";
    EXPECT_EQ(lastBody()["variables"].dump(), "{}");
}

TEST_F(GraphqlApiServiceTest, FailuresAreMappedAsTabled)
{
    const DeviceInfo device = DeviceInfo::create([](auto& b) { b.os = QStringLiteral("linux"); });
    // No chosen team: nothing is sent.
    try {
        await(api->saveAccessDevice(device));
        FAIL();
    } catch (const RemoteDataSourceException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Team is empty!"));
        EXPECT_NE(error.error().as<BrevaloException>(), nullptr);
    }
    EXPECT_TRUE(graphqlRequests().empty());
    // Nor is a subscription started: its stream fails with the same failure and ends.
    std::optional<QString> refused;
    bool ended = false;
    auto subscription = api->subscribeAsset(QStringLiteral("a1"))
                            .listen([](const SubscriptionResponse&) {},
                                    [&](const rx::Error& error) {
                                        try {
                                            std::rethrow_exception(error);
                                        } catch (const RemoteDataSourceException& failure) {
                                            refused = failure.message();
                                        } catch (...) {
                                        }
                                    },
                                    [&] { ended = true; });
    EXPECT_EQ(refused, QStringLiteral("Team is empty!"));
    EXPECT_TRUE(ended);
    subscription.cancel();

    chooseTeam();
    struct Case {
        const char* name;
        FakeHttpServer::Reply reply;
        std::string type;
        QString message;
    };
    const Case cases[] = {
        {"first error with extensions",
         FakeHttpServer::Reply::json(200, R"({"errors":[{"message":"Forbidden","extensions":{"code":"FORBIDDEN"}},)"
                                          R"({"message":"second"}],"data":null})"),
         "GraphqlException", QStringLiteral("Forbidden")},
        {"first error without extensions",
         FakeHttpServer::Reply::json(200, R"({"errors":[{"message":"M"},{"message":"x","extensions":{"code":"C"}}]})"),
         "RemoteDataSourceException", QStringLiteral("Unknown error!!!")},
        {"an error status with errors in the body",
         FakeHttpServer::Reply::json(400, R"({"errors":[{"message":"Bad","extensions":{"code":"BAD_USER_INPUT"}}]})"),
         "GraphqlException", QStringLiteral("Bad")},
        {"an error status without errors", FakeHttpServer::Reply::json(500, ""), "RemoteDataSourceException",
         QStringLiteral("Unknown error!!!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphql = [&](const auto&) { return c.reply; };
        try {
            await(api->saveAccessDevice(device));
            ADD_FAILURE() << "expected a failure";
        } catch (const RemoteDataSourceException& error) {
            EXPECT_EQ(error.typeName().toStdString(), c.type);
            EXPECT_EQ(error.message(), c.message);
            if (c.type == "GraphqlException") {
                EXPECT_NE(error.error().as<GraphqlErrorExtensions>(), nullptr);
            }
        }
    }

    graphql = [](const auto&) { return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})"); };
    EXPECT_TRUE(await(api->saveAccessDevice(device)));
    graphql = [](const auto&) { return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":null}})"); };
    EXPECT_THROW(await(api->saveAccessDevice(device)), RecordError)
        << "a missing answer field stays a decoding failure";
}

TEST_F(GraphqlApiServiceTest, AnUnreachableServerIsANetworkFailure)
{
    chooseTeam();
    auto unreachable = std::make_shared<HttpClient>(
        QStringLiteral("GraphQL"), QUrl(QStringLiteral("http://127.0.0.1:1/graphql")), network, logger, time);
    auto link =
        std::make_shared<GraphqlHttpLink>(unreachable, [auth = authorization] { return auth->getAuthentication(); });
    GraphqlApiService service(std::make_shared<GraphqlClient>(link, socketLink), settings);
    EXPECT_THROW(await(service.getProfile()), NetworkException);

    // A reset or an answer that breaks off is the same failure, and the query is sent once.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "reset");
        const std::size_t before = graphqlRequests().size();
        graphql = [cut](const auto&) {
            FakeHttpServer::Reply reply = FakeHttpServer::Reply::json(200, R"({"data":{"me":null}})");
            if (cut)
                reply.cutAfter = 4;
            else
                reply.reset = true;
            return reply;
        };
        EXPECT_THROW(await(api->getProfile()), NetworkException);
        test::processEventsUntil([] { return false; }, 300);
        EXPECT_EQ(graphqlRequests().size(), before + 1);
    }
}

TEST_F(GraphqlApiServiceTest, UploadOptionsAreNotTeamScoped)
{
    graphql = [](const auto&) {
        return FakeHttpServer::Reply::json(
            200, R"({"data":{"getFileUploadScreenCaptureOptions":{"params":{"b":1,"a":2},"signature":"sig"}}})");
    };
    const UploadOptions options = await(api->getUploadOptions(QStringLiteral("asset-9")));
    ASSERT_TRUE(options.params);
    EXPECT_EQ(options.params->dump(), R"({"b":1,"a":2})") << "keys stay in the order they arrived";
    EXPECT_EQ(options.signature, QStringLiteral("sig"));
    EXPECT_TRUE(options.fields.is_null());
    EXPECT_EQ(lastBody()["variables"].dump(), R"({"nPayload":{"assetId":"asset-9"}})");

    // What is not the options' form fails where it arrives, before any upload.
    for (const char* answer : {R"({"data":{}})", R"({"data":{"getFileUploadScreenCaptureOptions":"signed"}})",
                               R"({"data":{"getFileUploadScreenCaptureOptions":{"signature":7}}})"}) {
        SCOPED_TRACE(answer);
        graphql = [answer](const auto&) { return FakeHttpServer::Reply::json(200, answer); };
        EXPECT_THROW(await(api->getUploadOptions(QStringLiteral("asset-9"))), RecordError);
    }
}

} // namespace
} // namespace brevalo
