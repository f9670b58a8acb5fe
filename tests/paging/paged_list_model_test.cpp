#include "paging/core/paging_controller.h"
#include "paging/ui/paged_list_model.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brevalo::paging {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Controller = PagingController<int, QString, QString>;
using State = Controller::State;

QList<QString> items(int from, int count)
{
    QList<QString> list;
    for (int i = from; i < from + count; ++i)
        list << QStringLiteral("item %1").arg(i);
    return list;
}

// A controller, the model over it (separated or not) and the page requests it made.
struct ListFixture {
    Controller controller{1};
    std::vector<int> requests;
    std::unique_ptr<PagedListModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit ListFixture(bool separated = true)
    {
        controller.addPageRequestListener([this](const int& key) { requests.push_back(key); });
        model = std::make_unique<PagedListModelOver<Controller>>(
            controller, QList<QByteArray>{"text"}, [](const QString& item, int) { return QVariant(item); }, separated);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> found;
        for (int row = 0; row < model->rowCount(); ++row)
            found.push_back(model->data(model->index(row), PagedListModel::KindRole).toString().toStdString());
        return found;
    }
    int lastItemRow() const { return model->lastItemRow(); }
    // What a view does while it builds the last item's delegate, then the frame ends.
    void buildLastItem()
    {
        model->itemBuilt(lastItemRow());
        QCoreApplication::processEvents();
    }
};

TEST(PagedListModelTest, ShowingTheListAsksForTheFirstPageOnceThenOnePagePerLastItem)
{
    ListFixture list;
    EXPECT_THAT(list.requests, ElementsAre(1));
    EXPECT_EQ(list.model->display(), PagedListModel::Display::FirstPageProgress);
    EXPECT_EQ(list.model->rowCount(), 0);

    list.controller.setValue(State(items(0, 20), std::nullopt, 2));
    EXPECT_EQ(list.model->display(), PagedListModel::Display::Rows);
    // 20 items, 19 separators, a separator and the progress footer.
    EXPECT_EQ(list.model->rowCount(), 41);
    EXPECT_EQ(list.kinds().back(), "progress");

    // Building an item that is not the last asks for nothing; the last one asks once, after the frame.
    list.model->itemBuilt(2 * 18);
    list.model->itemBuilt(list.lastItemRow());
    EXPECT_THAT(list.requests, ElementsAre(1));
    QCoreApplication::processEvents();
    EXPECT_THAT(list.requests, ElementsAre(1, 2));
    // Built again (scrolled away and back) before the page arrived: nothing more.
    list.buildLastItem();
    EXPECT_THAT(list.requests, ElementsAre(1, 2));

    list.controller.setValue(State(items(0, 40), std::nullopt, 3));
    list.buildLastItem();
    EXPECT_THAT(list.requests, ElementsAre(1, 2, 3));
}

TEST(PagedListModelTest, AFailedLaterPageKeepsTheRowsUntilRetryAsksForTheSameKey)
{
    ListFixture list;
    list.controller.setValue(State(items(0, 20), std::nullopt, 2));
    list.buildLastItem();
    QSignalSpy reset(list.model.get(), &QAbstractItemModel::modelReset);

    list.controller.setValue(State(items(0, 20), QStringLiteral("timeout"), 2));
    EXPECT_EQ(list.model->rowCount(), 41);
    EXPECT_EQ(list.kinds().back(), "error");
    EXPECT_EQ(reset.count(), 0);
    // No request while the error stands, however often the last item is built.
    list.buildLastItem();
    EXPECT_THAT(list.requests, ElementsAre(1, 2));

    // The retry asks for the same key by itself, once, after the frame.
    list.model->retryLastFailedRequest();
    EXPECT_EQ(list.kinds().back(), "progress");
    EXPECT_THAT(list.requests, ElementsAre(1, 2));
    list.buildLastItem();
    EXPECT_THAT(list.requests, ElementsAre(1, 2, 2));

    list.controller.setValue(State(items(0, 27), std::nullopt, std::nullopt));
    EXPECT_EQ(list.model->rowCount(), 53);
    EXPECT_EQ(list.kinds().back(), "item");
    EXPECT_EQ(list.model->data(list.model->index(52), PagedListModel::FirstItemRole).toString(),
              QStringLiteral("item 26"));
    EXPECT_EQ(reset.count(), 0);
}

TEST(PagedListModelTest, FullViewIndicatorsAndRefresh)
{
    ListFixture list;
    list.controller.setValue(State(QList<QString>(), QStringLiteral("offline"), 1));
    EXPECT_EQ(list.model->display(), PagedListModel::Display::FirstPageError);
    EXPECT_EQ(list.model->rowCount(), 0);
    list.model->retryLastFailedRequest();
    EXPECT_EQ(list.model->display(), PagedListModel::Display::FirstPageProgress);
    EXPECT_THAT(list.requests, ElementsAre(1, 1));

    list.controller.setValue(State(QList<QString>(), std::nullopt, std::nullopt));
    EXPECT_EQ(list.model->display(), PagedListModel::Display::NoItemsFound);

    list.controller.setValue(State(items(0, 5), std::nullopt, std::nullopt));
    EXPECT_EQ(list.model->rowCount(), 9);
    // A new first page empties the list and asks for it.
    list.controller.refresh(10);
    EXPECT_EQ(list.model->rowCount(), 0);
    EXPECT_EQ(list.model->display(), PagedListModel::Display::FirstPageProgress);
    EXPECT_THAT(list.requests, ElementsAre(1, 1, 10));
    // A new listing that shares nothing with the rows shown replaces them.
    list.controller.setValue(State(items(100, 2), std::nullopt, std::nullopt));
    EXPECT_THAT(list.kinds(), ElementsAre("item", "separator", "item"));
}

TEST(PagedListModelTest, ThreeItemsWithSeparatorsInCompletedAreFiveChildren)
{
    ListFixture list;
    list.controller.setValue(State(items(0, 3), std::nullopt, std::nullopt));
    EXPECT_THAT(list.kinds(), ElementsAre("item", "separator", "item", "separator", "item"));
    EXPECT_THAT(std::vector<int>({list.model->itemIndexAt(0), list.model->itemIndexAt(1), list.model->itemIndexAt(4)}),
                ElementsAre(0, -1, 2));

    ListFixture plain(false);
    plain.controller.setValue(State(items(0, 3), std::nullopt, 2));
    EXPECT_THAT(plain.kinds(), ElementsAre("item", "item", "item", "progress"));
}

TEST(PagedListModelTest, NoRequestWhenTheListIsGoneBeforeTheFrameEnds)
{
    auto list = std::make_unique<ListFixture>();
    list->controller.setValue(State(items(0, 20), std::nullopt, 2));
    list->model->itemBuilt(list->lastItemRow());
    std::vector<int> requests;
    list->controller.addPageRequestListener([&](const int& key) { requests.push_back(key); });
    list->tester.reset();
    list->model.reset();
    QCoreApplication::processEvents();
    EXPECT_THAT(requests, IsEmpty());
}

} // namespace
} // namespace brevalo::paging
