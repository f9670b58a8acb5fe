#include "ui/root/main_window.h"

#include "ui/common/secret_field_accessible.h"
#include "ui/common/view_context.h"
#include "utils/log_categories.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace brevalo {

MainWindow::MainWindow()
{
    setResizeMode(QQuickView::SizeRootObjectToView);
    setMinimumSize(minimumContentSize);
    SecretFieldAccessible::install();
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (!awaitingFrame_)
            return;
        awaitingFrame_ = false;
        qCDebug(lcUi) << "MainWindow: drawn";
    });
}

void MainWindow::showEvent(QShowEvent* event)
{
    awaitingFrame_ = true;
    QQuickView::showEvent(event);
}

void MainWindow::chooseRenderer()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

MainWindow::~MainWindow()
{
    // The pages' state holders listen to streams of singletons that go after the window: they must stop
    // first.
    unmount();
}

bool MainWindow::mount(ViewServices services)
{
    ViewContext::install(*engine(), std::move(services));
    // Where the modules compiled into the program keep their QML: Qt 6.4 does not look there by itself,
    // and a page's own folder only covers its own module.
    engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/App.qml")));
    const auto problems = errors();
    for (const QQmlError& error : problems)
        qCWarning(lcUi) << error.toString();
    return status() == QQuickView::Ready;
}

void MainWindow::unmount()
{
    setSource(QUrl());
    // The page stack deletes its pages later; at the end of the run there is no later, and a page left
    // undeleted keeps its images' textures for good.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace brevalo
