#include "app/prod_config.h"

#include <gmock/gmock.h>

#include <map>

namespace brevalo {
namespace {

ProdConfig::EnvironmentLookup environment(std::map<std::string, QString> values)
{
    return [values = std::move(values)](const char* name) -> std::optional<QString> {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(ProdConfigTest, OverridesReplaceTheBuildSettings)
{
    const ProdConfig config = ProdConfig::fromEnvironment(environment({
        {"BREVALO_SERVER_URL", QStringLiteral("http://127.0.0.1:8080/")},
        {"BREVALO_GRAPHQL_URL", QStringLiteral("http://127.0.0.1:8080/graphql")},
        {"BREVALO_GRAPHQL_WS_URL", QStringLiteral("ws://127.0.0.1:8080/graphql")},
        {"BREVALO_UPLOAD_URL", QStringLiteral("http://127.0.0.1:9090")},
    }));
    EXPECT_EQ(config.serverUrl(), QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(config.graphqlUrl(), QStringLiteral("http://127.0.0.1:8080/graphql"));
    EXPECT_EQ(config.graphqlWebSocket(), QStringLiteral("ws://127.0.0.1:8080/graphql"));
    // A base address always ends in "/" so that relative routes extend it.
    EXPECT_EQ(config.uploadUrl(), QStringLiteral("http://127.0.0.1:9090/"));
}

TEST(ProdConfigTest, BuildSettingsApplyWithoutOverrides)
{
    const ProdConfig config = ProdConfig::fromEnvironment(environment({}));
    EXPECT_TRUE(config.serverUrl().startsWith(u"https://"));
    EXPECT_TRUE(config.serverUrl().endsWith(u'/'));
    EXPECT_TRUE(config.graphqlWebSocket().startsWith(u"wss://"));
}

TEST(ProdConfigTest, UnusableOverridesNameTheirVariable)
{
    const std::vector<std::pair<std::string, QString>> cases = {
        {"BREVALO_SERVER_URL", QStringLiteral("ftp://files.example/")},
        {"BREVALO_SERVER_URL", QStringLiteral("not an address")},
        {"BREVALO_GRAPHQL_URL", QStringLiteral("ws://127.0.0.1/graphql")},
        {"BREVALO_GRAPHQL_WS_URL", QStringLiteral("https://127.0.0.1/graphql")},
        {"BREVALO_UPLOAD_URL", QStringLiteral("http:///no-host")},
        {"BREVALO_UPLOAD_URL", QString()},
    };
    for (const auto& [variable, value] : cases) {
        SCOPED_TRACE(variable + " = " + value.toStdString());
        try {
            ProdConfig::fromEnvironment(environment({{variable, value}}));
            ADD_FAILURE() << "expected a ConfigError";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(variable));
        }
    }
}

TEST(ProdConfigTest, ClientCredentialsComeFromTheEnvironmentWhenSet)
{
    const ClientCredentials credentials = ProdConfig::credentialsFromEnvironment(environment({
        {"BREVALO_CLIENT_ID", QStringLiteral("client-id")},
        {"BREVALO_CLIENT_SECRET", QStringLiteral("client-secret")},
    }));
    EXPECT_EQ(credentials.id(), QStringLiteral("client-id"));
    EXPECT_EQ(credentials.secret(), QStringLiteral("client-secret"));
}

} // namespace
} // namespace brevalo
