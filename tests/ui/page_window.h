#pragma once

#include "support/await.h"
#include "ui/common/secret_field_accessible.h"
#include "ui/common/view_context.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>

namespace brevalo::test {

// The program's root view in a window of its own, over the given view services, drawn as the program
// draws it (Material, software scene graph).
class PageWindow {
public:
    explicit PageWindow(ViewServices services, QSize size = QSize(800, 600))
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        SecretFieldAccessible::install();
        view_ = std::make_unique<QQuickView>();
        view_->setResizeMode(QQuickView::SizeRootObjectToView);
        view_->resize(size);
        ViewContext::install(*view_->engine(), std::move(services));
        view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/App.qml")));
        view_->show();
        if (!QTest::qWaitForWindowExposed(view_.get()))
            throw std::runtime_error("the window was not exposed");
        view_->requestActivate();
        if (!QTest::qWaitForWindowActive(view_.get()))
            throw std::runtime_error("the window did not become active");
    }

    // The pages and their state holders go with the window, not at some later turn of the event loop,
    // when what they use may be gone.
    ~PageWindow()
    {
        view_->setSource(QUrl());
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickView& view() { return *view_; }
    QQuickItem* root() const { return view_->rootObject(); }

    template <class T = QQuickItem> T* find(const char* objectName) const
    {
        return root() ? root()->findChild<T*>(QString::fromLatin1(objectName)) : nullptr;
    }

    // The page the stack shows, by its objectName; empty when none.
    QString currentPage() const
    {
        const auto* stack = find<QQuickItem>("pageStack");
        const auto* item = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        return item ? item->objectName() : QString();
    }
    int depth() const { return find<QQuickItem>("pageStack")->property("depth").toInt(); }

    // The page is shown and the stack's transition, if any, is over.
    bool waitForPage(const char* objectName, int timeoutMs = 10000) const
    {
        return processEventsUntil(
            [&] {
                return currentPage() == QLatin1String(objectName) &&
                       !find<QQuickItem>("pageStack")->property("busy").toBool();
            },
            timeoutMs);
    }

    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    void type(QQuickItem* field, const QString& text)
    {
        click(field);
        keys(text);
    }

    // Types the text into whatever has the focus, one key at a time.
    void keys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(view_.get(), c.toLatin1());
    }

    QImage grab()
    {
        processEventsUntil([] { return false; }, 50);
        return view_->grabWindow();
    }

private:
    std::unique_ptr<QQuickView> view_;
};

} // namespace brevalo::test
