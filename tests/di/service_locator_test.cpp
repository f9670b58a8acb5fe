#include "di/service_locator.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using testing::HasSubstr;

struct Service {
    virtual ~Service() = default;
    virtual int id() const { return 0; }
};

struct Counter {
    int built = 0;
};

std::function<std::shared_ptr<Service>()> counting(Counter& counter)
{
    return [&counter] {
        ++counter.built;
        return std::make_shared<Service>();
    };
}

TEST(ServiceLocatorTest, EagerSingletonIsBuiltWhenRegisteredAndSharedByEveryLookUp)
{
    ServiceLocator locator;
    Counter counter;
    locator.registerSingleton<Service>(counting(counter));
    EXPECT_EQ(counter.built, 1);
    EXPECT_EQ(locator.get<Service>(), locator.get<Service>());
    EXPECT_EQ(counter.built, 1);
}

TEST(ServiceLocatorTest, LazySingletonIsBuiltAtFirstLookUpOnly)
{
    ServiceLocator locator;
    Counter counter;
    locator.registerLazySingleton<Service>(counting(counter));
    EXPECT_EQ(counter.built, 0);
    const auto first = locator.get<Service>();
    EXPECT_EQ(first, locator.get<Service>());
    EXPECT_EQ(counter.built, 1);
}

TEST(ServiceLocatorTest, FactoryGivesANewInstanceAtEveryLookUp)
{
    ServiceLocator locator;
    Counter counter;
    locator.registerFactory<Service>(counting(counter));
    EXPECT_NE(locator.get<Service>(), locator.get<Service>());
    EXPECT_EQ(counter.built, 2);
}

TEST(ServiceLocatorTest, NamedRegistrationsOfOneTypeAreDistinct)
{
    ServiceLocator locator;
    Counter counter;
    locator.registerSingleton<Service>(counting(counter), {.name = "HttpUnauthenticated", .environments = {}});
    locator.registerSingleton<Service>(counting(counter), {.name = "HttpUpload", .environments = {}});
    EXPECT_NE(locator.get<Service>("HttpUnauthenticated"), locator.get<Service>("HttpUpload"));
    EXPECT_EQ(locator.get<Service>("HttpUpload"), locator.get<Service>("HttpUpload"));
    EXPECT_FALSE(locator.isRegistered<Service>());
}

TEST(ServiceLocatorTest, EnvironmentFilterSkipsRegistrationsForOtherEnvironments)
{
    ServiceLocator locator("test");
    Counter counter;
    locator.registerSingleton<Service>(counting(counter), {.name = {}, .environments = {"prod"}});
    EXPECT_EQ(counter.built, 0);
    EXPECT_FALSE(locator.isRegistered<Service>());

    locator.setEnvironment("prod");
    locator.registerSingleton<Service>(counting(counter), {.name = {}, .environments = {"prod"}});
    EXPECT_TRUE(locator.isRegistered<Service>());
}

TEST(ServiceLocatorTest, MisuseFailsLoudlyNamingTheType)
{
    ServiceLocator locator;
    try {
        locator.get<Service>();
        FAIL() << "an unregistered look-up must fail";
    } catch (const LocatorError& error) {
        EXPECT_THAT(error.what(), HasSubstr("brevalo::(anonymous namespace)::Service"));
        EXPECT_THAT(error.what(), HasSubstr("not registered"));
    }
    EXPECT_THROW(locator.get<Service>("HttpUpload"), LocatorError);

    Counter counter;
    locator.registerFactory<Service>(counting(counter));
    EXPECT_THROW(locator.registerLazySingleton<Service>(counting(counter)), LocatorError);
}

TEST(ServiceLocatorTest, LazySingletonThatNeedsItselfFailsInsteadOfRecursing)
{
    ServiceLocator locator;
    locator.registerLazySingleton<Service>([&locator] { return locator.get<Service>(); });
    EXPECT_THROW(locator.get<Service>(), LocatorError);
}

TEST(ServiceLocatorTest, ResetDestroysSingletonsNewestFirst)
{
    std::vector<std::string> destroyed;
    struct Tracked {
        std::vector<std::string>* log;
        std::string name;
        ~Tracked() { log->push_back(name); }
    };
    struct First : Tracked {};
    struct Second : Tracked {};
    {
        ServiceLocator locator;
        locator.registerSingleton<First>([&] { return std::make_shared<First>(First{{&destroyed, "first"}}); });
        locator.registerLazySingleton<Second>([&] { return std::make_shared<Second>(Second{{&destroyed, "second"}}); });
        locator.get<Second>();
        destroyed.clear(); // the temporaries above logged too
        locator.reset();
        EXPECT_THAT(destroyed, testing::ElementsAre("second", "first"));
        EXPECT_FALSE(locator.isRegistered<First>());
    }
}

} // namespace
} // namespace brevalo
