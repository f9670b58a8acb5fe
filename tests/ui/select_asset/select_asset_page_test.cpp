#include "paging/ui/paged_list_model.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/home/home_bloc.h"
#include "ui/page_window.h"
#include "ui/view_fixture.h"

#include <QDir>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using test::FakeAssetCatalogue;
using test::FakeHttpServer;
using testing::ElementsAre;

// The picker as a signed-in person meets it: home has no selection yet and opens it by itself; the list
// comes from the local GraphQL fake through the real repositories.
class SelectAssetPageTest : public testing::Test, public test::ViewFixture {
protected:
    SelectAssetPageTest() { signIn(); }

    void openPicker(bool waitForRows = true)
    {
        services = viewServices();
        window = std::make_unique<test::PageWindow>(services);
        ASSERT_TRUE(window->waitForPage("selectAssetPage"));
        // Until the rows are on screen: the list's count comes with the answer, its rows a frame later.
        if (waitForRows) {
            ASSERT_TRUE(test::processEventsUntil([&] { return !rows().empty(); }));
        }
    }

    QQuickItem* list() const { return window->find("assetList"); }
    paging::PagedListModel* listModel() const
    {
        return list()->property("pagedModel").value<paging::PagedListModel*>();
    }
    QQuickItem* search() const { return window->find("searchField"); }
    // An item of the list's visual tree (rows, footers, indicators), by its objectName.
    QQuickItem* findVisual(const char* name) const
    {
        const std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) -> QQuickItem* {
            if (item->objectName() == QLatin1String(name))
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = search(child))
                    return found;
            return nullptr;
        };
        return search(list());
    }

    // The rows on screen, top to bottom.
    std::vector<QQuickItem*> rows() const
    {
        // Delegates hang in the visual tree only.
        std::vector<QQuickItem*> found;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("assetRow"))
                found.push_back(item);
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(list());
        std::vector<QQuickItem*> shown;
        for (QQuickItem* row : found)
            if (row->isVisible() && row->property("itemIndex").toInt() >= 0)
                shown.push_back(row);
        std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return shown;
    }
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        for (QQuickItem* row : rows())
            names.push_back(row->property("name").toString().toStdString());
        return names;
    }
    QQuickItem* row(const char* name) const
    {
        for (QQuickItem* found : rows())
            if (found->property("name").toString() == QLatin1String(name))
                return found;
        throw std::runtime_error(std::string("no row ") + name);
    }

    // Scrolls to the end until the list is complete, as a person keeps scrolling down.
    bool scrollToTheEnd()
    {
        return test::processEventsUntil(
            [&] {
                QMetaObject::invokeMethod(list(), "positionViewAtEnd");
                return listModel()->status() == paging::PagingStatus::completed;
            },
            10000);
    }

    // Moves the views' virtual time on in small steps, letting the event loop deliver on the way.
    void advance(qint64 ms)
    {
        const qint64 end = time.now() + ms;
        while (time.now() < end) {
            test::processEventsUntil([] { return false; }, 5);
            time.advanceBy(qMin<qint64>(100, end - time.now()));
        }
    }

    std::optional<Asset> storedSelection()
    {
        const auto capture = settings->selection.value();
        return capture ? capture->asset() : std::nullopt;
    }

    void save(const QString& name)
    {
        ASSERT_TRUE(window->saveScreenshot(QStringLiteral("picker"), name, services.theme->dark()));
    }

    ViewServices services;
    std::unique_ptr<test::PageWindow> window;
};

TEST_F(SelectAssetPageTest, ScrollingToTheEndLoadsEachPageExactlyOnce)
{
    openPicker();
    EXPECT_EQ(catalogue.requests.size(), 1u);
    EXPECT_EQ(rowNames().front(), "Asset 0001");
    // 50 high, the whole width less 20 on each side for the text.
    EXPECT_EQ(rows().front()->height(), 50);

    ASSERT_TRUE(scrollToTheEnd());
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(catalogue.requests.size(), 3u);
    EXPECT_EQ(list()->property("count").toInt(), 2 * 47 - 1);
    EXPECT_EQ(rowNames().back(), "Asset 0047");
    // The other kinds of asset were never listed.
    EXPECT_THAT(rowNames(), testing::Not(testing::Contains("A video")));
}

TEST_F(SelectAssetPageTest, ASearchFiltersTheRowsAndAClickedRowBecomesTheSelection)
{
    catalogue.add(QStringLiteral("Lobby north"));
    catalogue.add(QStringLiteral("lobby south"), "screenCaptureApp", QStringLiteral("/Reception/Floor 1"));
    openPicker();
    window->type(search(), QStringLiteral("lobby"));
    advance(999);
    EXPECT_EQ(catalogue.requests.size(), 1u) << "nothing before the text has stayed for a second";
    advance(1);
    ASSERT_TRUE(test::processEventsUntil([&] { return rowNames().size() == 2; }));
    EXPECT_EQ(catalogue.requests.size(), 2u);
    EXPECT_EQ(FakeAssetCatalogue::searchOf(catalogue.requests[1]), QStringLiteral("lobby"));
    EXPECT_THAT(rowNames(), ElementsAre("Lobby north", "lobby south"));
    EXPECT_EQ(row("lobby south")->property("path").toString(), QStringLiteral("/Reception/Floor 1"));

    window->click(row("lobby south"));
    ASSERT_TRUE(window->waitForPage("homePage"));
    ASSERT_TRUE(test::processEventsUntil([&] { return storedSelection().has_value(); }));
    EXPECT_EQ(storedSelection()->name(), QStringLiteral("lobby south"));
    EXPECT_EQ(storedSelection()->id(), QStringLiteral("id-51"));
}

TEST_F(SelectAssetPageTest, AFailedPageIsAskedForAgainWithOneClick)
{
    catalogue.fault = [](int request, const Json&) -> std::optional<FakeHttpServer::Reply> {
        if (request == 2)
            return FakeHttpServer::Reply::json(503, "{}");
        return std::nullopt;
    };
    openPicker();
    QMetaObject::invokeMethod(list(), "positionViewAtEnd");
    QQuickItem* footer = nullptr;
    ASSERT_TRUE(test::processEventsUntil([&] {
        QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        footer = findVisual("pagingNewError");
        return footer && footer->isVisible();
    }));
    EXPECT_EQ(rowNames().back(), "Asset 0020") << "the loaded rows stay";
    EXPECT_EQ(catalogue.requests.size(), 2u);

    window->click(footer);
    ASSERT_TRUE(test::processEventsUntil([&] { return listModel()->rowCount() > 41; }));
    EXPECT_EQ(catalogue.requests.size(), 3u);
    EXPECT_EQ(catalogue.requests[2]["nAfter"], catalogue.requests[1]["nAfter"]);
}

TEST_F(SelectAssetPageTest, TheKeyboardMovesThroughTheRowsChoosesAndTypesIntoTheSearch)
{
    openPicker();
    EXPECT_TRUE(search()->hasActiveFocus());
    QTest::keyClick(&window->view(), Qt::Key_Down);
    EXPECT_TRUE(list()->hasActiveFocus());
    EXPECT_TRUE(row("Asset 0001")->property("highlighted").toBool());
    QTest::keyClick(&window->view(), Qt::Key_Down);
    QTest::keyClick(&window->view(), Qt::Key_Down);
    QTest::keyClick(&window->view(), Qt::Key_Up);
    EXPECT_TRUE(row("Asset 0002")->property("highlighted").toBool());

    // Typing while the list has the focus goes to the search field.
    window->keys(QStringLiteral("00"));
    EXPECT_TRUE(search()->hasActiveFocus());
    EXPECT_EQ(search()->property("text").toString(), QStringLiteral("00"));

    // Down goes back to the list, on the row left there.
    QTest::keyClick(&window->view(), Qt::Key_Down);
    QTest::keyClick(&window->view(), Qt::Key_Return);
    ASSERT_TRUE(window->waitForPage("homePage"));
    ASSERT_TRUE(test::processEventsUntil([&] { return storedSelection().has_value(); }));
    EXPECT_EQ(storedSelection()->name(), QStringLiteral("Asset 0002"));
}

// Tab goes round the search, the back button and the list; Escape, and Return, Enter or Space on the back
// button, close the picker without a choice.
TEST_F(SelectAssetPageTest, EscapeAndBackCloseWithoutAChoice)
{
    openPicker();
    EXPECT_EQ(window->tabChain(), test::PageWindow::names({"assetList", "backButton", "searchField"}));
    QTest::keyClick(&window->view(), Qt::Key_Escape);
    ASSERT_TRUE(window->waitForPage("homePage"));
    EXPECT_EQ(window->depth(), 1);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        window->root()->findChild<HomeBloc*>()->selectAsset();
        ASSERT_TRUE(window->waitForPage("selectAssetPage"));
        window->find("backButton")->forceActiveFocus();
        QTest::keyClick(&window->view(), key);
        ASSERT_TRUE(window->waitForPage("homePage"));
        EXPECT_EQ(window->depth(), 1);
    }
    EXPECT_EQ(storedSelection(), std::nullopt);
}

TEST_F(SelectAssetPageTest, PullingAtTheTopOrF5StartsAgainFromTheFirstPageOfTheSearch)
{
    openPicker();
    window->type(search(), QStringLiteral("Asset 00"));
    advance(1000);
    ASSERT_TRUE(test::processEventsUntil([&] { return catalogue.requests.size() == 2; }));
    ASSERT_TRUE(test::processEventsUntil([&] { return listModel()->status() == paging::PagingStatus::ongoing; }));

    // The wheel at the top: a few notches up pull the list.
    for (int i = 0; i < 3; ++i)
        window->wheel(list(), 1);
    ASSERT_TRUE(test::processEventsUntil([&] { return catalogue.requests.size() == 3; }));
    EXPECT_EQ(FakeAssetCatalogue::searchOf(catalogue.requests[2]), QStringLiteral("Asset 00"));
    EXPECT_EQ(FakeAssetCatalogue::cursorOf(catalogue.requests[2]), "");
    EXPECT_TRUE(window->find("refreshIndicator")->isVisible());
    advance(200);
    EXPECT_FALSE(window->find("refreshIndicator")->isVisible());

    ASSERT_TRUE(test::processEventsUntil([&] { return listModel()->status() == paging::PagingStatus::ongoing; }));
    QTest::keyClick(&window->view(), Qt::Key_F5);
    ASSERT_TRUE(test::processEventsUntil([&] { return catalogue.requests.size() == 4; }));
    EXPECT_EQ(FakeAssetCatalogue::cursorOf(catalogue.requests[3]), "");
}

TEST_F(SelectAssetPageTest, Screenshots)
{
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(int(mode));
        settings->appOptions.set(AppOptions::of(mode, std::nullopt));
        catalogue.requests.clear();
        catalogue.add(QStringLiteral("A reception screen with a name long enough to be cut at the end of its row"),
                      "screenCaptureApp",
                      QStringLiteral("/Headquarters/Building A/Ground floor/Reception/Left wall/Upper screen"));

        // The first page on its way, then a full page with the next one on its way (never answered).
        bool release = false;
        catalogue.fault = [&, real = FakeAssetCatalogue(catalogue)](
                              int request, const Json& variables) mutable -> std::optional<FakeHttpServer::Reply> {
            if (request > 2)
                return std::nullopt;
            FakeHttpServer::Reply reply = real.answer(QByteArray::fromStdString(Json{{"variables", variables}}.dump()));
            if (request == 1)
                reply.heldUntil = [&] { return release; };
            else
                reply.silent = true;
            return reply;
        };
        openPicker(false);
        save(QStringLiteral("first_page_loading"));
        release = true;
        ASSERT_TRUE(test::processEventsUntil([&] { return !rows().empty(); }));
        QTest::keyClick(&window->view(), Qt::Key_Down);
        save(QStringLiteral("first_page"));
        QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        ASSERT_TRUE(test::processEventsUntil([&] { return catalogue.requests.size() == 2; }));
        QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        save(QStringLiteral("loading_footer"));
        window.reset();

        // A later page failed.
        catalogue.requests.clear();
        catalogue.fault = [](int request, const Json&) -> std::optional<FakeHttpServer::Reply> {
            if (request == 2)
                return FakeHttpServer::Reply::json(500, "{}");
            return std::nullopt;
        };
        openPicker();
        ASSERT_TRUE(test::processEventsUntil([&] {
            QMetaObject::invokeMethod(list(), "positionViewAtEnd");
            auto* footer = findVisual("pagingNewError");
            return footer && footer->isVisible();
        }));
        save(QStringLiteral("error_footer"));
        window.reset();

        // The first page failed.
        catalogue.requests.clear();
        catalogue.fault = [](int, const Json&) -> std::optional<FakeHttpServer::Reply> {
            return FakeHttpServer::Reply::json(500, "{}");
        };
        openPicker(false);
        ASSERT_TRUE(test::processEventsUntil([&] {
            auto* indicator = findVisual("pagingFirstError");
            return indicator && indicator->isVisible();
        }));
        save(QStringLiteral("first_page_error"));
        catalogue.fault = nullptr;

        // Nothing matches the search.
        window->click(findVisual("pagingRetryButton"));
        ASSERT_TRUE(test::processEventsUntil([&] { return !rows().empty(); }));
        window->type(search(), QStringLiteral("no such screen"));
        advance(1000);
        ASSERT_TRUE(test::processEventsUntil([&] {
            auto* indicator = findVisual("pagingNoItemsFound");
            return indicator && indicator->isVisible();
        }));
        save(QStringLiteral("no_items"));
        window.reset();
        catalogue.assets.pop_back();
    }
}

} // namespace
} // namespace brevalo
