#include "ui/root/app_router.h"

#include "l10n/l10n.h"

namespace brevalo {
namespace {

struct Page {
    AppRouter::Route route;
    const char* name;
    const char* file;
};

constexpr Page pages[] = {
    {AppRouter::Route::Loading, "/", "LoadingPage.qml"},
    {AppRouter::Route::Login, "/login_page", "LoginPage.qml"},
    {AppRouter::Route::Home, "/home_page", "HomePage.qml"},
    {AppRouter::Route::SelectAsset, "/select_asset_page", "SelectAssetPage.qml"},
};

QUrl fileUrl(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/") + QLatin1String(file));
}

const Page* find(AppRouter::Route route)
{
    for (const Page& page : pages)
        if (page.route == route)
            return &page;
    return nullptr;
}

const Page* find(const QString& name)
{
    for (const Page& page : pages)
        if (name == QLatin1String(page.name))
            return &page;
    return nullptr;
}

QUrl urlOf(const Page* page)
{
    return fileUrl(page ? page->file : "UnknownRoutePage.qml");
}

} // namespace

QString AppRouter::name(Route route)
{
    const Page* page = find(route);
    return page ? QLatin1String(page->name) : QString();
}

QUrl AppRouter::pageUrl(Route route) const
{
    return urlOf(find(route));
}

QUrl AppRouter::pageUrlByName(const QString& name) const
{
    return urlOf(find(name));
}

QVariantMap AppRouter::pageProperties(const QString& name) const
{
    if (find(name))
        return {};
    return {{QStringLiteral("text"), S::current().noRouteDefinedFor(name)}};
}

} // namespace brevalo
