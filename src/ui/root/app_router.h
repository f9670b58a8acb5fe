#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brevalo {

// The pages by route. Each page has one route, named as the stack names it ("/home_page"); a name
// without a page gets a page saying so rather than an error.
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Route { Loading, Login, Home, SelectAsset };
    Q_ENUM(Route)

    using QObject::QObject;

    static QString name(Route route);

    // The page's QML file for a route, and for a route name.
    Q_INVOKABLE QUrl pageUrl(brevalo::AppRouter::Route route) const;
    Q_INVOKABLE QUrl pageUrlByName(const QString& name) const;
    // The initial properties of the page of a route name.
    Q_INVOKABLE QVariantMap pageProperties(const QString& name) const;
};

} // namespace brevalo
