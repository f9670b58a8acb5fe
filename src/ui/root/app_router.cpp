#include "ui/root/app_router.h"

#include "l10n/l10n.h"

namespace brevalo {
namespace {

constexpr AppRouter::Route routes[] = {AppRouter::Route::Loading, AppRouter::Route::Login, AppRouter::Route::Home,
                                       AppRouter::Route::SelectAsset};

QUrl page(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/") + QLatin1String(file));
}

} // namespace

QString AppRouter::name(Route route)
{
    switch (route) {
    case Route::Loading:
        return QStringLiteral("/");
    case Route::Login:
        return QStringLiteral("/login_page");
    case Route::Home:
        return QStringLiteral("/home_page");
    case Route::SelectAsset:
        return QStringLiteral("/select_asset_page");
    }
    return {};
}

std::optional<AppRouter::Route> AppRouter::find(const QString& name)
{
    for (const Route route : routes)
        if (AppRouter::name(route) == name)
            return route;
    return std::nullopt;
}

QUrl AppRouter::pageUrl(Route route) const
{
    switch (route) {
    case Route::Loading:
        return page("LoadingPage.qml");
    case Route::Login:
        return page("LoginPage.qml");
    case Route::Home:
        return page("HomePage.qml");
    case Route::SelectAsset:
        return page("SelectAssetPage.qml");
    }
    return page("UnknownRoutePage.qml");
}

QUrl AppRouter::pageUrlByName(const QString& name) const
{
    const auto route = find(name);
    return route ? pageUrl(*route) : page("UnknownRoutePage.qml");
}

QVariantMap AppRouter::pageProperties(const QString& name) const
{
    if (find(name))
        return {};
    return {{QStringLiteral("text"), S::current().noRouteDefinedFor(name)}};
}

} // namespace brevalo
