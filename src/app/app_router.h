#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brevalo {

// Route names to pages. A name without a page gets a page saying so rather than an error.
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr char loadingRoute[] = "/";
    static constexpr char loginRoute[] = "/login_page";
    static constexpr char homeRoute[] = "/home_page";
    static constexpr char selectAssetRoute[] = "/select_asset_page";

    // The page's QML file for a route name.
    Q_INVOKABLE QUrl pageUrl(const QString& name) const;
    // The initial properties of that page.
    Q_INVOKABLE QVariantMap pageProperties(const QString& name) const;
};

} // namespace brevalo
