#include "app/app_config.h"
#include "app/app_startup.h"
#include "app/prod_config.h"
#include "data/local/local_data_source.h"
#include "data/local/rx_preferences.h"
#include "data/remote/http/http_client.h"
#include "data/remote/remote_data_source_graphql.h"
#include "di/di.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

TEST(ConfigureDependenciesTest, ProdEnvironmentRegistersConfigurationAndSingletons)
{
    ServiceLocator locator;
    initLocator(locator, "prod");

    ASSERT_TRUE(locator.isRegistered<AppConfig>());
    EXPECT_EQ(locator.get<AppConfig>(), locator.get<AppConfig>());
    EXPECT_EQ(locator.get<RxPreferences>(), locator.get<RxPreferences>());
    EXPECT_EQ(locator.get<LocalDataSource>(), locator.get<LocalDataSource>());
    // Steps of the start sequence are made anew at each look-up.
    EXPECT_NE(locator.get<AppStartup>(), locator.get<AppStartup>());
}

TEST(ConfigureDependenciesTest, ConfigurationIsLeftOutOfOtherEnvironments)
{
    // Another environment brings its own configuration; the production one is not registered over it.
    ServiceLocator locator;
    const auto local = std::make_shared<ProdConfig>(
        ProdConfig::Endpoints{QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("http://127.0.0.1:1/graphql"),
                              QStringLiteral("ws://127.0.0.1:1/graphql"), QStringLiteral("http://127.0.0.1:1/")});
    locator.registerSingleton<AppConfig>([local] { return local; });
    locator.registerSingleton<ClientCredentials>(
        [] { return std::make_shared<ClientCredentials>(QStringLiteral("id"), QStringLiteral("secret")); });
    initLocator(locator, "test");
    EXPECT_EQ(locator.get<AppConfig>(), local);
    EXPECT_TRUE(locator.isRegistered<LocalDataSource>());
}

TEST(ConfigureDependenciesTest, TheTwoHttpClientsAreDistinctSingletons)
{
    ServiceLocator locator;
    initLocator(locator, "prod");
    const auto unauthenticated = locator.get<HttpClient>("HttpUnauthenticated");
    const auto upload = locator.get<HttpClient>("HttpUpload");
    EXPECT_NE(unauthenticated, upload);
    EXPECT_EQ(unauthenticated, locator.get<HttpClient>("HttpUnauthenticated"));
    EXPECT_EQ(upload->baseUrl(), QUrl(locator.get<AppConfig>()->uploadUrl()));
    EXPECT_EQ(locator.get<RemoteDataSourceGraphql>(), locator.get<RemoteDataSourceGraphql>());
}

TEST(ConfigureDependenciesTest, AnUnusableOverrideStopsConfigurationNamingTheVariable)
{
    qputenv("BREVALO_GRAPHQL_WS_URL", "https://not-a-socket.example/graphql");
    ServiceLocator locator;
    try {
        initLocator(locator, "prod");
        ADD_FAILURE() << "expected a ConfigError";
    } catch (const ConfigError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("BREVALO_GRAPHQL_WS_URL"));
    }
    qunsetenv("BREVALO_GRAPHQL_WS_URL");
}

} // namespace
} // namespace brevalo
