#include "data/json_serializable.h"
#include "data/mappers.h"
#include "data/models/app_options.h"
#include "data/models/assets_result.h"
#include "data/models/record/json_text.h"
#include "data/serializers.h"

#include <gmock/gmock.h>

#include <QTimeZone>

namespace brevalo {
namespace {

using testing::HasSubstr;

Json parse(const char* text)
{
    return Json::parse(text);
}

const char* const tokenJson = R"({"access_token":"a","token_type":"bearer","expires_in":3600,
    "expires_at":"2026-12-16T10:00:00Z","refresh_token":"r","refresh_token_expires_in":7200,
    "refresh_token_expires_at":"2026-12-16T11:00:00Z"})";

TEST(RecordsJsonTest, EncodingWritesRequiredThenPresentOptionalFieldsInDeclarationOrder)
{
    const Token token = Token::fromJson(parse(tokenJson));
    const DeviceInfo device = DeviceInfo::create([](auto& b) {
        b.os = QStringLiteral("windows");
        b.uuid = QStringLiteral("u-1");
    });
    const QueryAsset query = QueryAsset::create([](auto& b) {
        b.nameContains = QString();
        b.appType = QStringLiteral("screenCaptureApp");
    });
    const auto edge = EdgeResponse<Asset>::create([](auto& b) {
        b.cursor = QStringLiteral("c1");
        b.node->id = QStringLiteral("a1");
    });
    const auto edgeWithoutCursor = EdgeResponse<Asset>::create([](auto& b) { b.node->id = QStringLiteral("a1"); });

    struct Case {
        const char* name;
        Json encoded;
        const char* expected;
    };
    const Case cases[] = {
        {"Token", token.toJson(),
         R"({"access_token":"a","token_type":"bearer","expires_in":3600,"expires_at":"2026-12-16T10:00:00Z",)"
         R"("refresh_token":"r","refresh_token_expires_in":7200,"refresh_token_expires_at":"2026-12-16T11:00:00Z"})"},
        {"DeviceInfo with uuid and os only", device.toJson(), R"({"UUID":"u-1","os":"windows"})"},
        {"QueryAsset keeps an empty search text", query.toJson(),
         R"({"appType":"screenCaptureApp","originalFileName_contains":""})"},
        {"EdgeResponse writes node before cursor", serializers().serialize(edge),
         R"({"node":{"_id":"a1"},"cursor":"c1"})"},
        {"EdgeResponse without cursor", serializers().serialize(edgeWithoutCursor), R"({"node":{"_id":"a1"}})"},
        {"Profile with id only", Profile::fromJson(parse(R"({"_id":"p"})")).toJson(), R"({"_id":"p"})"},
        {"AssetCapture without asset", AssetCapture::fromJson(parse(R"({"pause":false})")).toJson(),
         R"({"pause":false})"},
        {"systemOptions", AppOptions::of(ThemeMode::System, Locale{QStringLiteral("system"), std::nullopt}).toJson(),
         R"({"theme_mode":0,"language_code":"system","country_code":null})"},
        {"AppOptions with nothing", AppOptions::of(std::nullopt, std::nullopt).toJson(),
         R"({"theme_mode":null,"language_code":null,"country_code":null})"},
        {"deprecated codes are written in their current form",
         AppOptions::of(ThemeMode::Dark, Locale{QStringLiteral("iw"), QStringLiteral("DD")}).toJson(),
         R"({"theme_mode":2,"language_code":"he","country_code":"DE"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.encoded.dump(), c.expected);
    }
}

TEST(RecordsJsonTest, DecodingThenEncodingGivesAnEqualRecord)
{
    const Token token = Token::fromJson(parse(tokenJson));
    EXPECT_EQ(Token::fromJson(token.toJson()), token);

    const char* const profileJson = R"({"_id":"p1","email":"e@x","feature":{"branding":true},
        "teams":[{"_id":"t1","name":"One","permissions":{"assetCanEdit":true}},{"_id":"t2"}],
        "brandingData":{"isActiveHost":"true","appManagement":["a","b"],"hideBrevaloBrandedApps":false}})";
    const Profile profile = Profile::fromJson(parse(profileJson));
    EXPECT_EQ(Profile::fromJson(profile.toJson()), profile);
    EXPECT_EQ(qHash(Profile::fromJson(profile.toJson())), qHash(profile));
    ASSERT_TRUE(profile.teams());
    EXPECT_EQ(profile.teams()->at(0).permissions()->assetCanEdit(), true);
    EXPECT_EQ(profile.brandingData()->appManagement(), QList<QString>({QStringLiteral("a"), QStringLiteral("b")}));

    const AppOptions options =
        AppOptions::fromJson(parse(R"({"theme_mode":2,"language_code":"system","country_code":null})"));
    EXPECT_EQ(options.themeMode(), ThemeMode::Dark);
    EXPECT_EQ(options.locale(), (Locale{QStringLiteral("system"), std::nullopt}));
    EXPECT_EQ(AppOptions::fromJson(options.toJson()), options);
    EXPECT_FALSE(AppOptions::fromJson(parse(R"({"theme_mode":1,"language_code":null,"country_code":"US"})")).locale());
}

TEST(RecordsJsonTest, DecodingRules)
{
    struct Case {
        const char* name;
        std::function<void()> decode;
        const char* record; // empty: decodes
        const char* field;
    };
    const Case cases[] = {
        {"unknown keys are ignored",
         [] {
             Token::fromJson(parse(R"({"access_token":"a","token_type":"b","expires_in":1,"expires_at":"x",
            "refresh_token":"r","refresh_token_expires_in":2,"refresh_token_expires_at":"y","scope":"all"})"));
         },
         "", ""},
        {"a missing required key",
         [] {
             Token::fromJson(parse(R"({"access_token":"a","token_type":"b","expires_in":1,
            "expires_at":"x","refresh_token":"r","refresh_token_expires_in":2})"));
         },
         "Token", "refreshTokenExpiresAt"},
        {"null counts as absent, also for required keys",
         [] { Profile::fromJson(parse(R"({"_id":null,"email":"e"})")); }, "Profile", "id"},
        {"a string for an int", [] { Token::fromJson(parse(R"({"expires_in":"3600"})")); }, "Token", "expiresIn"},
        {"a float for an int", [] { UploadResponse::fromJson(parse(R"({"http_code":200.5})")); }, "UploadResponse",
         "httpCode"},
        {"a boolean for a text",
         [] { Profile::fromJson(parse(R"({"_id":"p","brandingData":{"isActiveHost":true}})")); }, "Profile",
         "brandingData"},
        {"a text for a boolean", [] { Feature::fromJson(parse(R"({"ai":"true"})")); }, "Feature", "ai"},
        {"a string status in an error body", [] { ErrorResponse::fromJson(parse(R"({"status":"400"})")); },
         "ErrorResponse", "status"},
        {"a nested list element of the wrong kind", [] { Profile::fromJson(parse(R"({"_id":"p","teams":[1]})")); },
         "Profile", "teams"},
        {"a nested record without its required key",
         [] { Profile::fromJson(parse(R"({"_id":"p","teams":[{"name":"n"}]})")); }, "Profile", "teams"},
        {"AssetCapture without pause", [] { AssetCapture::fromJson(parse(R"({"asset":{"_id":"a"}})")); },
         "AssetCapture", "pause"},
        {"an integer beyond 64 bits", [] { Asset::fromJson(parse(R"({"snapshotDuration":18446744073709551615})")); },
         "Asset", "snapshotDuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.record).empty()) {
            EXPECT_NO_THROW(c.decode());
            continue;
        }
        try {
            c.decode();
            ADD_FAILURE() << "expected a failure";
        } catch (const RecordError& error) {
            EXPECT_EQ(error.record(), c.record);
            EXPECT_EQ(error.field(), c.field);
        }
    }
    // The inner failure's text is kept in the outer one.
    try {
        Profile::fromJson(parse(R"({"_id":"p","teams":[{"name":"n"}]})"));
    } catch (const RecordError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"Team\""));
        EXPECT_THAT(error.what(), HasSubstr("\"id\""));
    }
}

TEST(RecordsJsonTest, AssetsPage)
{
    const char* const pageJson = R"({"edges":[
        {"node":{"_id":"a1","snapshotDuration":5,"snapshotResolution":"4K","tags":["x"],"webLink":"w"},"cursor":"c1"},
        {"node":{"_id":"a2"},"cursor":"c2"}],
        "pageInfo":{"endCursor":"c2","hasNextPage":true}})";
    const AssetsResult page = AssetsResult::fromJson(parse(pageJson));
    ASSERT_EQ(page.length(), 2);
    EXPECT_EQ(page.items()->at(0).snapshotDuration(), 5);
    EXPECT_EQ(page.items()->at(0).snapshotResolution(), QStringLiteral("4K"));
    EXPECT_EQ(page.items()->at(0).webLink(), QStringLiteral("w"));
    EXPECT_EQ(page.pageInfo()->hasNextPage(), true);

    const AssetsResult last = AssetsResult::fromJson(parse(R"({"edges":[{"node":{"_id":"a3"}}]})"));
    EXPECT_FALSE(last.pageInfo());
    const AssetsResult merged = page.copyWith(last);
    EXPECT_EQ(merged.length(), 3);
    EXPECT_FALSE(merged.pageInfo()) << "appending takes the new page's paging state";
    EXPECT_EQ(AssetsResult::fromJson(parse(R"({"edges":[]})")).length(), 0);

    EXPECT_THROW(AssetsResult::fromJson(parse(R"({"edges":[{"node":{"_id":"a","snapshotDuration":"5"}}]})")),
                 RecordError);
    EXPECT_THROW(AssetsResult::fromJson(parse(R"({"edges":[{"cursor":"c"}]})")), NullFieldError);
    EXPECT_THROW(AssetsResult::fromJson(parse(R"({"pageInfo":{}})")), RecordError);
}

TEST(RecordsJsonTest, JsonTextFunctions)
{
    EXPECT_FALSE(toEntity(std::optional<QString>(), Token::fromJson));
    EXPECT_FALSE(toString(std::optional<Token>()));
    EXPECT_THROW(toEntity(std::optional<QString>(QStringLiteral("{not json")), Token::fromJson), RecordError);
    EXPECT_THROW(deserializeString(QStringLiteral("[1]"), Team::fromJson), RecordError);

    const std::optional<Team> team = Team::fromJson(parse(R"({"_id":"t","name":"Ünïcode"})"));
    const auto text = toString(team);
    EXPECT_EQ(*text, QStringLiteral(R"({"_id":"t","name":"Ünïcode"})"));
    EXPECT_EQ(toEntity(text, Team::fromJson), team);
}

// Outside JSON is refused by its shape before it is parsed: nested deeper, or an object larger, than the
// limits; a reader may ask for less (the demo service's documents stay within 32 levels), never for more.
TEST(RecordsJsonTest, TheShapeLimitsOfOutsideJson)
{
    const auto nested = [](int depth) {
        return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
    };
    const auto members = [](int count) {
        std::string text = "{";
        for (int i = 0; i < count; ++i)
            text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
        return text + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
        bool accepted;
    };
    const Case cases[] = {
        {"at the depth limit", nested(kMaxJsonDepth), {}, true},
        {"one level deeper", nested(kMaxJsonDepth + 1), {}, false},
        {"at a lower depth asked for", nested(32), {.depth = 32}, true},
        {"one level deeper than it", nested(33), {.depth = 32}, false},
        {"a higher depth asked for is not given", nested(kMaxJsonDepth + 1), {.depth = 1000}, false},
        {"at the member limit", members(kMaxJsonMembers), {}, true},
        {"one member more", members(kMaxJsonMembers + 1), {}, false},
        {"one member more than a lower limit", members(11), {.members = 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const Json json = parseJsonText(c.text, &error, c.limits);
        EXPECT_EQ(!json.is_discarded(), c.accepted) << error;
        EXPECT_EQ(error.empty(), c.accepted);
    }
}

TEST(RecordsJsonTest, RegistryKnowsTheSerialisableRecordsByName)
{
    std::vector<std::string> names;
    for (const auto& codec : serializers().codecs())
        names.push_back(codec.wireName);
    EXPECT_THAT(names, testing::UnorderedElementsAre(
                           "Asset", "AssetCapture", "BrandingData", "DeviceInfo", "EdgeResponse", "ErrorResponse",
                           "Feature", "GraphqlErrorException", "GraphqlErrorExtensions", "GraphqlErrorResponse",
                           "PageInfo", "Profile", "QueryAsset", "SubscriptionResponse", "Team", "TeamPermissions",
                           "TeamSecurities", "Token", "UploadResponse", "User", "UserInfo"));
    const auto* team = serializers().serializerForWireName("Team");
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(std::any_cast<Team>(team->decode(parse(R"({"_id":"t"})"))).id(), QStringLiteral("t"));
    EXPECT_EQ(serializers().serializerForWireName("Screenshot"), nullptr);

    EXPECT_NO_THROW(std::any_cast<EdgeResponse<Team>::Builder>(serializers().newBuilder("EdgeResponse<Team>")));
    EXPECT_THROW(serializers().newBuilder("EdgeResponse"), MissingTypeError);

    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1765879200123, Qt::UTC);
    EXPECT_EQ(Serializers::deserializeDateTime(Serializers::serializeDateTime(when)), when);
}

} // namespace
} // namespace brevalo
