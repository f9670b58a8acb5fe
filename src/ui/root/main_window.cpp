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
