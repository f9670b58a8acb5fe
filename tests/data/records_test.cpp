#include "data/mappers.h"
#include "data/models/app_options.h"
#include "data/models/asset_capture.h"
#include "data/models/graphql_error_extensions.h"
#include "data/models/screenshot.h"
#include "data/serializers.h"
#include "support/stored_token.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

Token token(const char* expiresAt = "2026-12-16T10:00:00Z")
{
    return Token::create([&](Token::Builder& b) {
        b.accessToken = QStringLiteral("a");
        b.tokenType = QStringLiteral("bearer");
        b.expiresIn = 3600;
        b.expiresAt = QString::fromLatin1(expiresAt);
        b.refreshToken = QStringLiteral("r");
        b.refreshTokenExpiresIn = 7200;
        b.refreshTokenExpiresAt = QStringLiteral("later");
    });
}

Team team(const char* id, const char* name)
{
    return Team::create([&](Team::Builder& b) {
        b.id = QString::fromLatin1(id);
        b.name = QString::fromLatin1(name);
    });
}

TEST(RecordsTest, BuildersCheckRequiredFieldsAndKeepNestedBuilders)
{
    try {
        Token::create([](Token::Builder& b) { b.accessToken = QStringLiteral("a"); });
        FAIL();
    } catch (const NullFieldError& error) {
        EXPECT_EQ(error.record(), "Token");
        EXPECT_EQ(error.field(), "tokenType");
    }

    // A nested record is edited in place through its builder; a failure inside names the outer field.
    const Profile profile = Profile::create([](Profile::Builder& b) {
        b.id = QStringLiteral("p");
        b.feature->branding = true;
        b.brandingData->appManagement.add(QStringLiteral("x"));
    });
    EXPECT_EQ(profile.feature()->branding(), true);
    EXPECT_EQ(profile.brandingData()->appManagement()->size(), 1);
    EXPECT_FALSE(profile.teams()) << "an optional list never touched stays absent";

    try {
        UserInfo::create([](UserInfo::Builder& b) { b.profile->email = QStringLiteral("no id"); });
        FAIL();
    } catch (const NestedFieldError& error) {
        EXPECT_EQ(error.record(), "UserInfo");
        EXPECT_EQ(error.field(), "profile");
        EXPECT_THAT(error.what(), testing::HasSubstr("\"id\""));
    }
    try {
        AuthenticatedState::create([](AuthenticatedState::Builder& b) { b.token->accessToken = QStringLiteral("a"); });
        FAIL();
    } catch (const NestedFieldError& error) {
        EXPECT_EQ(error.record(), "AuthenticatedState");
        EXPECT_EQ(error.field(), "token");
    }

    // A required list never touched is built empty.
    const UserInfo info = UserInfo::create([&](UserInfo::Builder& b) { b.profile = profile; });
    EXPECT_TRUE(info.team().isEmpty());

    const Profile renamed = profile.rebuild([](Profile::Builder& b) { b.feature->ai = false; });
    EXPECT_EQ(renamed.feature()->branding(), true);
    EXPECT_EQ(renamed.feature()->ai(), false);
    EXPECT_FALSE(profile.feature()->ai()) << "records never change";
}

TEST(RecordsTest, TextForm)
{
    const Team withPermissions = Team::create([](Team::Builder& b) {
        b.id = QStringLiteral("t1");
        b.permissions->assetCanEdit = true;
    });
    EXPECT_EQ(withPermissions.toText(), QStringLiteral("Team {\n"
                                                       "  id=t1,\n"
                                                       "  permissions=TeamPermissions {\n"
                                                       "    assetCanEdit=true,\n"
                                                       "  },\n"
                                                       "}"));
    const Profile profile = Profile::create([&](Profile::Builder& b) {
        b.id = QStringLiteral("p");
        b.teams.add(team("a", "A"));
    });
    EXPECT_EQ(profile.toText(), QStringLiteral("Profile {\n"
                                               "  id=p,\n"
                                               "  teams=[Team {\n"
                                               "    id=a,\n"
                                               "    name=A,\n"
                                               "  }],\n"
                                               "}"));
    EXPECT_EQ(Screenshot::of(QStringLiteral("/x.png"), 5).uploaded().toText(),
              QStringLiteral("Screenshot {\n  path=/x.png,\n  createMillisecondsSinceEpoch=5,\n  uploadStatus=2,\n}"));
    EXPECT_EQ(AppOptions::of(ThemeMode::Dark, Locale{QStringLiteral("en"), QStringLiteral("US")}).toText(),
              QStringLiteral("AppOptions {\n  themeMode=ThemeMode.dark,\n  locale=en_US,\n}"));
    EXPECT_EQ(AuthenticationState::unauthenticated().toText(), QStringLiteral("UnauthenticatedState {\n}"));
    // A state's text reaches diagnostics: it never holds the token.
    EXPECT_EQ(AuthenticationState::authenticated(test::storedToken()).toText(),
              QStringLiteral("AuthenticatedState {\n  token=***,\n}"));
}

TEST(RecordsTest, EqualityAndAuthenticationState)
{
    EXPECT_EQ(Mappers::tokenToAuthState(std::nullopt), AuthenticationState::unauthenticated());
    const auto first = Mappers::tokenToAuthState(token("one"));
    const auto second = Mappers::tokenToAuthState(token("two"));
    EXPECT_NE(first, second) << "tokens that differ only in expiresAt are different";
    EXPECT_TRUE(first.sameKind(second));
    EXPECT_FALSE(first.sameKind(AuthenticationState::unauthenticated()));
    EXPECT_EQ(first.token()->expiresAt(), QStringLiteral("one"));
    EXPECT_EQ(qHash(token()), qHash(token()));
    EXPECT_NE(qHash(token("one")), qHash(token("two")));
}

TEST(RecordsTest, UserInfoTeams)
{
    const Profile noTeams = Profile::create([](auto& b) { b.id = QStringLiteral("p"); });
    const UserInfo empty = Mappers::profilerAndTeamsToUserInfo(noTeams, {});
    EXPECT_TRUE(empty.teams().isEmpty());

    const Profile twoSameId = noTeams.rebuild([](Profile::Builder& b) {
        b.teams.add(team("t", "first"));
        b.teams.add(team("t", "second"));
    });
    const UserInfo info = Mappers::profilerAndTeamsToUserInfo(twoSameId, {});
    EXPECT_EQ(info.teams().size(), 2);
    EXPECT_EQ(info.getTeamById(QStringLiteral("t"))->name(), QStringLiteral("first"));
    EXPECT_FALSE(info.getTeamById(QStringLiteral("T")));
}

TEST(RecordsTest, SelectionAndScreenshotCopies)
{
    const Asset asset = Asset::create([](auto& b) { b.id = QStringLiteral("a"); });
    const AssetCapture picked = AssetCapture::fromProperties(asset);
    EXPECT_EQ(picked.pause(), false);
    EXPECT_EQ(picked.copyWith(), picked);
    const AssetCapture paused = picked.copyWith(std::nullopt, true);
    EXPECT_EQ(paused.pause(), true);
    EXPECT_EQ(paused.asset(), asset);

    const Screenshot shot = Screenshot::of(QStringLiteral("/c/a_Screenshot-5.png"), 5);
    EXPECT_FALSE(shot.uploadStatus());
    EXPECT_EQ(shot.uploading().uploadStatus(), 1);
    EXPECT_EQ(shot.uploadFailed().uploadStatus(), 3);
    EXPECT_EQ(shot.uploaded().path(), shot.path());
    EXPECT_EQ(shot.uploaded().createMillisecondsSinceEpoch(), 5);
}

TEST(RecordsTest, GraphqlErrorExtensionsMessage)
{
    struct Case {
        const char* json;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {R"({"response":{"message":"m"}})", QStringLiteral("m")},
        {R"({"response":{"message":"m","error":"e"}})", QStringLiteral("e")},
        {R"({"code":"FORBIDDEN"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(GraphqlErrorExtensions::fromJson(Json::parse(c.json)).message(), c.message);
    }
}

} // namespace
} // namespace brevalo
