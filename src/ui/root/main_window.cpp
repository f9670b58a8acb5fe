#include "ui/root/main_window.h"

#include "ui/app_theme/app_theme_state.h"
#include "utils/log_categories.h"

#include <QQmlEngine>

namespace brevalo {

MainWindow::MainWindow()
{
    setResizeMode(QQuickView::SizeRootObjectToView);
}

bool MainWindow::mount(QObject& router, AppThemeState& theme)
{
    setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(&router)},
                          {QStringLiteral("theme"), QVariant::fromValue(&theme)}});
    setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/App.qml")));
    // The tree's bindings read both objects: it goes as soon as either starts to go, whatever tears them
    // down and in whichever order (a quit, the end of the run after the display was lost). QObject tells
    // this before QML learns of it, so no binding is evaluated against a missing object.
    for (QObject* source : {&router, static_cast<QObject*>(&theme)})
        connect(source, &QObject::destroyed, this, &MainWindow::unmount, Qt::UniqueConnection);
    const auto problems = errors();
    for (const QQmlError& error : problems)
        qCWarning(lcUi) << error.toString();
    return status() == QQuickView::Ready;
}

void MainWindow::unmount()
{
    setSource(QUrl());
}

} // namespace brevalo
