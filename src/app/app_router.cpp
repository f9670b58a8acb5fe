#include "app/app_router.h"

#include "ui/ui_texts.h"

namespace brevalo {
namespace {

QUrl page(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/") + QLatin1String(file));
}

} // namespace

QUrl AppRouter::pageUrl(const QString& name) const
{
    if (name == QLatin1String(loadingRoute))
        return page("LoadingPage.qml");
    if (name == QLatin1String(loginRoute))
        return page("LoginPage.qml");
    if (name == QLatin1String(homeRoute))
        return page("HomePage.qml");
    if (name == QLatin1String(selectAssetRoute))
        return page("SelectAssetPage.qml");
    return page("UnknownRoutePage.qml");
}

QVariantMap AppRouter::pageProperties(const QString& name) const
{
    if (name == QLatin1String(loadingRoute) || name == QLatin1String(loginRoute) || name == QLatin1String(homeRoute) ||
        name == QLatin1String(selectAssetRoute))
        return {};
    return {{QStringLiteral("text"), UiTexts::noRouteDefinedFor(name)}};
}

} // namespace brevalo
