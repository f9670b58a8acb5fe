#include "paging/core/paging_controller.h"
#include "paging/utils/appended_child_layout.h"
#include "paging/utils/listenable_listener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brevalo::paging {
namespace {

using testing::ElementsAre;

using State = PagingState<int, QString, QString>;
using Controller = PagingController<int, QString, QString>;

const QList<QString> someItems{QStringLiteral("a"), QStringLiteral("b")};

TEST(PagingStateTest, StatusFollowsFromTheThreeFields)
{
    struct Case {
        std::optional<QList<QString>> items;
        std::optional<QString> error;
        std::optional<int> key;
        PagingStatus status;
    };
    const QList<QString> none;
    const std::optional<QString> failed = QStringLiteral("boom");
    const Case cases[] = {
        {someItems, std::nullopt, 2, PagingStatus::ongoing},
        {someItems, std::nullopt, std::nullopt, PagingStatus::completed},
        // An error does not matter once nothing more is to be loaded.
        {someItems, failed, std::nullopt, PagingStatus::completed},
        {std::nullopt, std::nullopt, 1, PagingStatus::loadingFirstPage},
        {none, std::nullopt, 1, PagingStatus::loadingFirstPage},
        {someItems, failed, 2, PagingStatus::subsequentPageError},
        {none, std::nullopt, std::nullopt, PagingStatus::noItemsFound},
        {std::nullopt, failed, std::nullopt, PagingStatus::noItemsFound},
        {none, failed, 1, PagingStatus::firstPageError},
        {std::nullopt, failed, 1, PagingStatus::firstPageError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(State(c.items, c.error, c.key).status(), c.status)
            << State(c.items, c.error, c.key).toText().toStdString();
}

TEST(PagingStateTest, TextForm)
{
    EXPECT_EQ(State(someItems, std::nullopt, 3).toText(),
              QStringLiteral("PagingState(itemList: \u2524a, b\u251C, error: null, nextPageKey: 3)"));
}

struct Recorder {
    std::vector<int> requests;
    std::vector<PagingStatus> statuses;
    int changes = 0;

    void listenTo(Controller& controller)
    {
        controller.addPageRequestListener([this](const int& key) { requests.push_back(key); });
        controller.addStatusListener([this](PagingStatus status) { statuses.push_back(status); });
        controller.addListener([this] { ++changes; });
    }
};

TEST(PagingControllerTest, WritingNotifiesOnlyUnequalStatesAndStatusChangesFirst)
{
    Controller controller(1);
    Recorder recorder;
    EXPECT_EQ(controller.value().status(), PagingStatus::loadingFirstPage);
    std::vector<std::string> order;
    controller.addStatusListener([&](PagingStatus) { order.push_back("status"); });
    controller.addListener([&] { order.push_back("value"); });
    recorder.listenTo(controller);

    controller.setValue(State(std::nullopt, std::nullopt, 1));
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_TRUE(recorder.statuses.empty());

    controller.setValue(State(someItems, std::nullopt, 2));
    EXPECT_THAT(order, ElementsAre("status", "value"));
    // Same fields, another list object with the same items: still equal.
    controller.setValue(State(QList<QString>{QStringLiteral("a"), QStringLiteral("b")}, std::nullopt, 2));
    EXPECT_EQ(recorder.changes, 1);
    // A change that keeps the status tells the value listeners only.
    controller.setValue(State(someItems + QList<QString>{QStringLiteral("c")}, std::nullopt, 3));
    EXPECT_EQ(recorder.changes, 2);
    EXPECT_THAT(recorder.statuses, ElementsAre(PagingStatus::ongoing));
    EXPECT_TRUE(recorder.requests.empty());
}

TEST(PagingControllerTest, RetryKeepsTheKeyAndRefreshReplacesTheFirstPageKey)
{
    Controller controller(1);
    controller.setValue(State(someItems, QStringLiteral("boom"), 2));
    EXPECT_EQ(controller.value().status(), PagingStatus::subsequentPageError);
    controller.retryLastFailedRequest();
    EXPECT_EQ(controller.value(), State(someItems, std::nullopt, 2));

    controller.setValue(State(QList<QString>(), QStringLiteral("boom"), 1));
    EXPECT_EQ(controller.value().status(), PagingStatus::firstPageError);
    controller.retryLastFailedRequest();
    EXPECT_EQ(controller.value().status(), PagingStatus::loadingFirstPage);
    EXPECT_EQ(controller.nextPageKey(), 1);

    controller.setValue(State(someItems, std::nullopt, std::nullopt));
    controller.refresh(7);
    EXPECT_EQ(controller.value(), State(std::nullopt, std::nullopt, 7));
    controller.setValue(State(someItems, std::nullopt, std::nullopt));
    // Without a key: the one given last.
    controller.refresh();
    EXPECT_EQ(controller.value(), State(std::nullopt, std::nullopt, 7));
}

TEST(PagingControllerTest, ListenersAreCalledOverACopyAndSkippedOnceRemoved)
{
    Controller controller(1);
    std::vector<std::string> calls;
    int second = 0;
    controller.addPageRequestListener([&](const int&) {
        calls.push_back("first");
        controller.removePageRequestListener(second);
        controller.addPageRequestListener([&](const int&) { calls.push_back("added"); });
    });
    second = controller.addPageRequestListener([&](const int&) { calls.push_back("second"); });

    controller.notifyPageRequestListeners(1);
    EXPECT_THAT(calls, ElementsAre("first"));
    calls.clear();
    controller.notifyPageRequestListeners(2);
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(ListenableListenerTest, CallsAtSetUpFollowsTheNotifierAndStopsWhenGone)
{
    Controller one(1);
    Controller two(1);
    int calls = 0;
    {
        ListenableListener listener(&one, [&] { ++calls; });
        EXPECT_EQ(calls, 1);
        one.refresh(2);
        EXPECT_EQ(calls, 2);
        listener.setListenable(&two);
        EXPECT_EQ(calls, 3);
        one.refresh(3);
        EXPECT_EQ(calls, 3);
        two.refresh(4);
        EXPECT_EQ(calls, 4);
    }
    two.refresh(5);
    EXPECT_EQ(calls, 4);
}

TEST(AppendedChildLayoutTest, SeparatorsStandBetweenItemsAndBeforeTheAppendix)
{
    using Kind = AppendedChildLayout::Kind;
    const AppendedChildLayout plain{3, false, true};
    EXPECT_EQ(plain.childCount(), 4);
    EXPECT_EQ(plain.at(3), (AppendedChildLayout::Child{Kind::Appendix, 0}));

    const AppendedChildLayout separated{3, true, false};
    EXPECT_EQ(separated.childCount(), 5);
    std::vector<AppendedChildLayout::Child> children;
    for (qsizetype p = 0; p < separated.childCount(); ++p)
        children.push_back(separated.at(p));
    EXPECT_THAT(children,
                ElementsAre(AppendedChildLayout::Child{Kind::Item, 0}, AppendedChildLayout::Child{Kind::Separator, 0},
                            AppendedChildLayout::Child{Kind::Item, 1}, AppendedChildLayout::Child{Kind::Separator, 1},
                            AppendedChildLayout::Child{Kind::Item, 2}));

    const AppendedChildLayout footer{3, true, true};
    EXPECT_EQ(footer.childCount(), 7);
    EXPECT_EQ(footer.at(5), (AppendedChildLayout::Child{Kind::Separator, 2}));
    EXPECT_EQ(footer.at(6), (AppendedChildLayout::Child{Kind::Appendix, 0}));
    EXPECT_EQ((AppendedChildLayout{0, true, false}.childCount()), 0);
}

} // namespace
} // namespace brevalo::paging
