#pragma once

#include "ui/app_theme/app_theme_state.h"
#include "ui/page_window.h"
#include "ui/view_fixture.h"

#include <gtest/gtest.h>

namespace brevalo::test {

// The home page as a signed-in person meets it, over the local fakes: the real repositories, the capture
// folder in a temporary documents folder, uploads to the fake's "/assemblies".
class HomePageTest : public testing::Test, public ViewFixture {
protected:
    HomePageTest() { signIn(); }

    QQuickItem* item(const char* name) const
    {
        QQuickItem* found = window->find(name);
        if (!found)
            throw std::runtime_error(std::string("no item ") + name);
        return found;
    }
    QString text(const char* name) const { return item(name)->property("text").toString(); }
    bool shown(const char* name) const { return item(name)->isVisible(); }

    void openWindow()
    {
        services = viewServices();
        window = std::make_unique<PageWindow>(services);
    }

    // Moves the views' virtual time on in small steps, letting the event loop deliver on the way.
    void advance(qint64 ms)
    {
        const qint64 end = time.now() + ms;
        while (time.now() < end) {
            processEventsUntil([] { return false; }, 5);
            time.advanceBy(qMin<qint64>(100, end - time.now()));
        }
    }

    // Runs the schedule until the status line reads the text.
    bool waitForStatus(const QString& status)
    {
        for (int i = 0; i < 100; ++i) {
            if (text("statusText") == status)
                return true;
            advance(100);
        }
        return false;
    }

    void openDrawer()
    {
        // The page settles first (its first permission check and profile load), as a person's first click
        // comes later than a test's.
        processEventsUntil([] { return false; }, 300);
        window->click(item("menuButton"));
        ASSERT_TRUE(processEventsUntil([&] { return drawerOpen(); }));
    }

    // Opened all the way, its transition over.
    bool drawerOpen() const
    {
        auto* drawer = window->find<QObject>("drawer");
        return drawer->property("opened").toBool() && drawer->property("position").toDouble() == 1.0;
    }

    void save(const QString& name)
    {
        ASSERT_TRUE(window->saveScreenshot(QStringLiteral("home"), name, services.theme->dark()));
    }

    ViewServices services;
    std::unique_ptr<PageWindow> window;
};

} // namespace brevalo::test
