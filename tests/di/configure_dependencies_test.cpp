#include "app_config.h"
#include "app_startup.h"
#include "data/local/local_data_source.h"
#include "data/local/rx_preferences.h"
#include "di/di.h"
#include "prod_config.h"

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
    ServiceLocator locator;
    initLocator(locator, "test");
    EXPECT_FALSE(locator.isRegistered<AppConfig>());
    EXPECT_TRUE(locator.isRegistered<LocalDataSource>());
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
