#include "ui/root/app_router.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using Route = AppRouter::Route;

TEST(AppRouterTest, EachRouteHasItsNameAndPage)
{
    const AppRouter router;
    const std::tuple<Route, const char*, const char*> cases[] = {
        {Route::Loading, "/", "/LoadingPage.qml"},
        {Route::Login, "/login_page", "/LoginPage.qml"},
        {Route::Home, "/home_page", "/HomePage.qml"},
        {Route::SelectAsset, "/select_asset_page", "/SelectAssetPage.qml"},
    };
    for (const auto& [route, name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AppRouter::name(route), QLatin1String(name));
        EXPECT_TRUE(router.pageUrl(route).toString().endsWith(QLatin1String(file)));
        EXPECT_EQ(router.pageUrlByName(QLatin1String(name)), router.pageUrl(route));
        EXPECT_TRUE(router.pageProperties(QLatin1String(name)).isEmpty());
    }
}

TEST(AppRouterTest, ANameWithoutAPageGetsAPageSayingSo)
{
    const AppRouter router;
    EXPECT_TRUE(router.pageUrlByName(QStringLiteral("/nowhere")).toString().endsWith(u"/UnknownRoutePage.qml"));
    EXPECT_EQ(router.pageProperties(QStringLiteral("/nowhere")).value(QStringLiteral("text")).toString(),
              QStringLiteral("No route defined for /nowhere"));
}

} // namespace
} // namespace brevalo
