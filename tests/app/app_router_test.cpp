#include "app/app_router.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

TEST(AppRouterTest, RoutesByName)
{
    const AppRouter router;
    EXPECT_TRUE(router.pageUrl(QStringLiteral("/")).toString().endsWith(u"/LoadingPage.qml"));
    EXPECT_TRUE(router.pageProperties(QStringLiteral("/")).isEmpty());

    EXPECT_TRUE(router.pageUrl(QStringLiteral("/login_page")).toString().endsWith(u"/LoginPage.qml"));
    EXPECT_TRUE(router.pageUrl(QStringLiteral("/home_page")).toString().endsWith(u"/HomePage.qml"));
    EXPECT_TRUE(router.pageUrl(QStringLiteral("/nowhere")).toString().endsWith(u"/UnknownRoutePage.qml"));
    EXPECT_EQ(router.pageProperties(QStringLiteral("/nowhere")).value(QStringLiteral("text")).toString(),
              QStringLiteral("No route defined for /nowhere"));
}

} // namespace
} // namespace brevalo
