#include "ui/page_window.h"
#include "ui/view_fixture.h"
#include "ui/widgets/error_bar_state.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

#include <gmock/gmock.h>

Q_IMPORT_QML_PLUGIN(BrevaloPlugin)
Q_IMPORT_QML_PLUGIN(Brevalo_PagingPlugin)

namespace brevalo {
namespace {

using test::FakeHttpServer;

class LoginPageTest : public testing::Test, public test::ViewFixture {
protected:
    QQuickItem* item(const char* name) const
    {
        QQuickItem* found = window->find(name);
        if (!found)
            throw std::runtime_error(std::string("no item ") + name);
        return found;
    }
    QObject* loader() const { return window->find<QObject>("loader"); }
    bool loaderShown() const { return loader() && loader()->property("opened").toBool(); }
    bool errorBarShown() const { return item("errorBar")->isVisible(); }
    QString errorBarText() const { return item("errorBarText")->property("text").toString(); }

    void openWindow(QSize size = QSize(800, 600))
    {
        services = viewServices();
        window = std::make_unique<test::PageWindow>(services, size);
    }

    ViewServices services;
    std::unique_ptr<test::PageWindow> window;
};

TEST_F(LoginPageTest, APersonSignsInAfterAWrongPassword)
{
    openWindow();
    ASSERT_TRUE(window->waitForPage("loginPage"));
    EXPECT_EQ(window->depth(), 1);
    EXPECT_EQ(item("emailError")->property("text").toString(), QString()) << "no error before the first change";

    bool release = false;
    tokenEndpoint = [&] {
        auto reply = FakeHttpServer::Reply::json(401, R"({"error":"invalid_grant"})");
        reply.heldUntil = [&] { return release; };
        return reply;
    };
    window->type(item("emailField"), QStringLiteral("  ada@example.com "));
    window->type(item("passwordField"), QStringLiteral("wrong"));
    EXPECT_EQ(item("passwordError")->property("text").toString(), QStringLiteral("Should be more than 6 letters"));
    window->keys(QStringLiteral("-password"));
    EXPECT_EQ(item("passwordError")->property("text").toString(), QString());
    EXPECT_EQ(item("emailError")->property("text").toString(), QString());

    window->click(item("loginButton"));
    ASSERT_TRUE(test::processEventsUntil([&] { return loaderShown(); }));
    // The loader is modal: a second press does not reach the button.
    window->click(item("loginButton"));
    release = true;
    ASSERT_TRUE(test::processEventsUntil([&] { return !loaderShown(); }));
    ASSERT_TRUE(test::processEventsUntil([&] { return errorBarShown(); }));
    EXPECT_EQ(errorBarText(), QStringLiteral("Wrong email or password"));
    EXPECT_EQ(tokenRequestsWith("grant_type=password"), 1);
    EXPECT_EQ(item("passwordField")->property("text").toString(), QStringLiteral("wrong-password"))
        << "the fields keep their contents";

    time.advanceBy(2999);
    EXPECT_TRUE(errorBarShown());
    time.advanceBy(1);
    EXPECT_FALSE(errorBarShown()) << "the bar goes after three seconds";

    tokenEndpoint = [] { return FakeHttpServer::Reply::json(200, test::tokenAnswer); };
    window->click(item("loginButton"));
    // Home replaces the whole stack; with nothing selected yet it opens the picker by itself, perhaps
    // before home was seen alone. Back on home, the drawer tells who is in.
    ASSERT_TRUE(window->waitForRootPage("homePage"));
    ASSERT_TRUE(window->waitForPage("selectAssetPage"));
    window->click(item("backButton"));
    ASSERT_TRUE(window->waitForPage("homePage"));
    EXPECT_EQ(window->depth(), 1) << "no way back to the sign-in page";
    window->click(item("menuButton"));
    ASSERT_TRUE(test::processEventsUntil([&] { return window->find<QObject>("drawer")->property("opened").toBool(); }));
    EXPECT_EQ(item("userName")->property("text").toString(), QStringLiteral("Ada Lovelace"));

    // And out again.
    window->click(item("logoutButton"));
    ASSERT_TRUE(window->waitForPage("loginPage"));
    EXPECT_EQ(window->depth(), 1);
}

TEST_F(LoginPageTest, AStoredSignInOpensHomeWithoutTheSignInPage)
{
    signIn();
    openWindow();
    QStringList seen;
    test::processEventsUntil([&] {
        const QString page = window->currentPage();
        if (seen.isEmpty() || seen.back() != page)
            seen << page;
        return page == QStringLiteral("homePage");
    });
    // The loading page may already be gone when the window is first seen; the sign-in page never shows.
    EXPECT_THAT(seen, testing::Not(testing::Contains(QStringLiteral("loginPage"))));
    EXPECT_EQ(seen.back(), QStringLiteral("homePage"));
    EXPECT_EQ(window->depth(), 1);
}

TEST_F(LoginPageTest, TheKeyboardAloneSignsIn)
{
    openWindow();
    ASSERT_TRUE(window->waitForPage("loginPage"));
    window->click(item("emailField"));
    EXPECT_EQ(window->tabChain(),
              test::PageWindow::names({"passwordField", "showPasswordButton", "loginButton", "emailField"}));
    window->click(item("emailField"));
    window->keys(QStringLiteral("ada"));
    QTest::keyClick(&window->view(), Qt::Key_Tab);
    EXPECT_TRUE(item("passwordField")->hasActiveFocus());
    window->keys(QStringLiteral("secret-1"));
    // Enter in a field never submits.
    QTest::keyClick(&window->view(), Qt::Key_Return);
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(tokenRequestsWith("grant_type=password"), 0);

    QTest::keyClick(&window->view(), Qt::Key_Tab);
    EXPECT_TRUE(item("showPasswordButton")->hasActiveFocus());
    const auto eyeName = [&] {
        return QAccessible::queryAccessibleInterface(item("showPasswordButton"))->text(QAccessible::Name);
    };
    EXPECT_EQ(eyeName(), QStringLiteral("Show password"));
    QTest::keyClick(&window->view(), Qt::Key_Space);
    EXPECT_EQ(item("passwordField")->property("echoMode").toInt(), 0) << "shown";
    EXPECT_EQ(eyeName(), QStringLiteral("Hide password")) << "the eye says what the next press does";
    QTest::keyClick(&window->view(), Qt::Key_Enter);
    EXPECT_EQ(item("passwordField")->property("echoMode").toInt(), 2) << "hidden again";
    EXPECT_EQ(eyeName(), QStringLiteral("Show password"));
    QTest::keyClick(&window->view(), Qt::Key_Tab);
    EXPECT_TRUE(item("loginButton")->hasActiveFocus());
    QTest::keyClick(&window->view(), Qt::Key_Return);
    ASSERT_TRUE(window->waitForRootPage("homePage"));
}

TEST_F(LoginPageTest, FieldsTakePasteAndAClickOutsideTakesTheFocusAway)
{
    openWindow();
    ASSERT_TRUE(window->waitForPage("loginPage"));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted@example.com"));
    window->click(item("emailField"));
    QTest::keyClick(&window->view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(item("emailField")->property("text").toString(), QStringLiteral("pasted@example.com"));
    EXPECT_TRUE(item("emailField")->hasActiveFocus());

    QTest::mouseClick(&window->view(), Qt::LeftButton, {}, QPoint(20, 580));
    EXPECT_FALSE(item("emailField")->hasActiveFocus());
}

TEST_F(LoginPageTest, ThePasswordStaysOutOfTheAccessibilityTree)
{
    openWindow();
    ASSERT_TRUE(window->waitForPage("loginPage"));
    window->type(item("passwordField"), QStringLiteral("hunter22"));
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown)
            window->click(item("showPasswordButton"));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(item("passwordField"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Password"));
        EXPECT_TRUE(field->state().passwordEdit);
        EXPECT_THAT(field->text(QAccessible::Value).toStdString(), testing::Not(testing::HasSubstr("hunter")));
        if (QAccessibleTextInterface* text = field->textInterface()) {
            EXPECT_THAT(text->text(0, text->characterCount()).toStdString(),
                        testing::Not(testing::HasSubstr("hunter")));
        }
    }
    for (const char* name : {"emailField", "showPasswordButton", "loginButton"})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(item(name))->text(QAccessible::Name).isEmpty()) << name;
}

TEST_F(LoginPageTest, TheCardStaysUsableAtTheSmallestWindow)
{
    openWindow(QSize(640, 480));
    ASSERT_TRUE(window->waitForPage("loginPage"));
    const auto rect = [&](const char* name) {
        QQuickItem* found = item(name);
        return found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
    };
    const QRectF card = rect("loginCard");
    EXPECT_LE(card.bottom(), 480);
    EXPECT_GE(card.left(), 0);
    EXPECT_LE(card.right(), 640);
    const char* rows[] = {"emailField", "emailError", "passwordField", "passwordError", "loginButton"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_TRUE(card.contains(rect(rows[i]))) << rows[i];
        if (i > 0) {
            EXPECT_LE(rect(rows[i - 1]).bottom(), rect(rows[i]).top()) << rows[i];
        }
    }
}

// Writes the sign-in page as a person sees it, for a look: <build>/tests/screenshots/login_*.png.
TEST_F(LoginPageTest, Screenshots)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    tokenEndpoint = [] { return FakeHttpServer::Reply::json(401, "{}"); };
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        const QString name = mode == ThemeMode::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        settings->appOptions.set(AppOptions::of(mode, std::nullopt));
        openWindow();
        ASSERT_TRUE(window->waitForPage("loginPage"));
        ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/login_") + name + QStringLiteral(".png")));

        window->type(item("emailField"), QStringLiteral("ada@example.com"));
        window->type(item("passwordField"), QStringLiteral("123456"));
        window->click(item("loginButton"));
        ASSERT_TRUE(test::processEventsUntil([&] { return errorBarShown(); }));
        window->click(item("passwordField"));
        QTest::keyClick(&window->view(), Qt::Key_End);
        QTest::keyClick(&window->view(), Qt::Key_Backspace);
        ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/login_error_") + name + QStringLiteral(".png")));
        window.reset();
    }
}

TEST_F(LoginPageTest, CommonControls)
{
    openWindow();
    ASSERT_TRUE(window->waitForPage("loginPage"));
    QQmlComponent component(window->view().engine());
    component.setData(R"(
        import QtQuick
        import Brevalo
        Item {
            property alias button: button
            property int calls: 0
            function hideTwiceAndShowTwice() {
                Helper.hideLoader(null)
                Helper.hideLoader(loader)
                Helper.showLoader(loader)
                Helper.showLoader(loader)
                const shown = loader.opened
                Helper.hideLoader(loader)
                Helper.hideLoader(loader)
                return shown && !loader.opened
            }
            ActionButton { id: button; text: "Take"; anchors.centerIn: parent }
            LoaderOverlay { id: loader }
        })",
                      // Beside the module's own files, as a page of the program would be.
                      QUrl(QStringLiteral("qrc:/qt/qml/Brevalo/ControlsProbe.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* item = qobject_cast<QQuickItem*>(object.get());
    item->setParentItem(window->root());
    item->setSize(window->root()->size());
    item->setZ(100);

    QVariant outcome;
    ASSERT_TRUE(QMetaObject::invokeMethod(object.get(), "hideTwiceAndShowTwice", Q_RETURN_ARG(QVariant, outcome)));
    EXPECT_TRUE(outcome.toBool()) << "showing a shown loader and hiding a hidden one do nothing";

    auto* button = object->property("button").value<QQuickItem*>();
    const AppThemeState& theme = *services.theme;
    EXPECT_EQ(button->property("labelColor").value<QColor>(), theme.hintColor());
    const QColor background = button->property("backgroundColor").value<QColor>();
    EXPECT_EQ(background.rgb(), theme.focusColor().rgb());
    EXPECT_NEAR(background.alphaF(), 0.1, 0.01);
    // The click reaches the button (it is pressed and clicked) and, with nothing connected, changes
    // nothing: the page stays and nothing is sent.
    QSignalSpy clicked(button, SIGNAL(clicked()));
    window->click(button);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(window->currentPage(), QStringLiteral("loginPage"));
    EXPECT_EQ(window->depth(), 1);
    EXPECT_EQ(tokenRequestsWith("grant_type"), 0);
}

} // namespace
} // namespace brevalo
