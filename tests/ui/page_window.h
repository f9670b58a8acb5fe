#pragma once

#include "support/await.h"
#include "ui/root/main_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>
#include <QWheelEvent>

namespace brevalo::test {

// The program's window with its root view, over the given view services, drawn as the program draws it
// (Material, software scene graph).
class PageWindow {
public:
    explicit PageWindow(ViewServices services, QSize size = QSize(800, 600))
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        view_ = std::make_unique<MainWindow>();
        view_->resize(size);
        if (!view_->mount(std::move(services)))
            throw std::runtime_error("the view tree could not be built");
        view_->show();
        if (!QTest::qWaitForWindowExposed(view_.get()))
            throw std::runtime_error("the window was not exposed");
        view_->requestActivate();
        if (!QTest::qWaitForWindowActive(view_.get()))
            throw std::runtime_error("the window did not become active");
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
        return waitUntilSettledOn([this] { return currentPage(); }, objectName, timeoutMs);
    }

    // The stack's first page, under any pushed over it (the picker that home opens by itself).
    QString rootPage() const
    {
        QQuickItem* first = nullptr;
        QMetaObject::invokeMethod(find<QQuickItem>("pageStack"), "get", Q_RETURN_ARG(QQuickItem*, first),
                                  Q_ARG(int, 0));
        return first ? first->objectName() : QString();
    }

    bool waitForRootPage(const char* objectName, int timeoutMs = 10000) const
    {
        return waitUntilSettledOn([this] { return rootPage(); }, objectName, timeoutMs);
    }

    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The mouse wheel over the item's centre, a notch (120) at a time: up for a positive count.
    void wheel(QQuickItem* item, int notches)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QWheelEvent event(centre, view_->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A list takes the wheel's speed from the time between its events, as a real wheel's have.
        event.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::sendEvent(view_.get(), &event);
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

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view_.get(), key, modifiers); }

    static QStringList names(std::initializer_list<const char*> names)
    {
        QStringList list;
        for (const char* name : names)
            list << QString::fromLatin1(name);
        return list;
    }

    // The control that has the keyboard, by its objectName or that of the nearest named item around it
    // (a field's inner editor); empty when nothing has it.
    QString focused() const
    {
        for (const QQuickItem* item = view_->activeFocusItem(); item; item = item->parentItem())
            if (!item->objectName().isEmpty())
                return item->objectName();
        return {};
    }

    // The controls that Tab visits from the one focused now, in order, until the chain comes round to the
    // first again (at most `limit` presses).
    QStringList tabChain(int limit = 40)
    {
        QStringList chain;
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            const QString name = focused();
            if (!chain.isEmpty() && name == chain.first())
                break;
            chain << name;
        }
        return chain;
    }

    QImage grab()
    {
        processEventsUntil([] { return false; }, 50);
        return view_->grabWindow();
    }

    // Writes what the window shows, for a look: <build>/tests/screenshots/<stem>.png.
    // "<page>_<state>_<light|dark>.png", the name every page test gives its pictures.
    bool saveScreenshot(const QString& page, const QString& state, bool dark)
    {
        return saveScreenshot(page + u'_' + state + u'_' + (dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }

    bool saveScreenshot(const QString& stem)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        return grab().save(folder + u'/' + stem + QStringLiteral(".png"));
    }

private:
    // Until the page named by `page` is the one wanted and no transition of the stack runs.
    bool waitUntilSettledOn(const std::function<QString()>& page, const char* objectName, int timeoutMs) const
    {
        return processEventsUntil(
            [&] {
                return page() == QLatin1String(objectName) && !find<QQuickItem>("pageStack")->property("busy").toBool();
            },
            timeoutMs);
    }

    // Its destructor takes the pages and their state holders down with it.
    std::unique_ptr<MainWindow> view_;
};

} // namespace brevalo::test
