#include "domain/load_select_asset_list_use_case.h"
#include "support/collected.h"
#include "support/stream_recorder.h"
#include "ui/select_asset/select_asset_bloc.h"
#include "ui/view_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brevalo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

SelectAssetNextPage pageAfter(const char* cursor, const char* search = "")
{
    return SelectAssetNextPage::create([&](SelectAssetNextPage::Builder& b) {
        b.startCursor = QString::fromLatin1(cursor);
        b.search = QString::fromLatin1(search);
    });
}

AssetsResult pageOf(std::initializer_list<const char*> names, std::optional<PageInfo> pageInfo)
{
    return AssetsResult::create([&](AssetsResult::Builder& b) {
        for (const char* name : names)
            b.items.add(Asset::create([&](Asset::Builder& a) { a.name = QString::fromLatin1(name); }));
        b.pageInfo = pageInfo;
    });
}

PageInfo infoOf(std::optional<bool> hasNextPage, std::optional<QString> endCursor)
{
    return PageInfo::create([&](PageInfo::Builder& b) {
        b.hasNextPage = hasNextPage;
        b.endCursor = endCursor;
    });
}

TEST(SelectAssetRecordsTest, TheNextKeyFollowsThePageInformation)
{
    const QString search = QStringLiteral("lob");
    EXPECT_EQ(SelectAssetNextPage::fromAssetsResult(pageOf({"a"}, infoOf(false, QStringLiteral("c1"))), search),
              std::nullopt);
    EXPECT_EQ(SelectAssetNextPage::fromAssetsResult(pageOf({"a"}, infoOf(true, QStringLiteral("c1"))), search),
              pageAfter("c1", "lob"));
    // Without a "no": another page is asked for, with whatever cursor there is.
    EXPECT_EQ(SelectAssetNextPage::fromAssetsResult(pageOf({"a"}, infoOf(std::nullopt, QStringLiteral("c1"))), search),
              pageAfter("c1", "lob"));
    const auto noInfo = SelectAssetNextPage::fromAssetsResult(pageOf({"a"}, std::nullopt), search);
    ASSERT_TRUE(noInfo.has_value());
    EXPECT_EQ(noInfo->startCursor(), std::nullopt);
    EXPECT_TRUE(noInfo->isFirstPage());
    EXPECT_EQ(SelectAssetNextPage::firstPage(), pageAfter(""));
}

TEST(SelectAssetRecordsTest, PagesAreAppendedAndAFailureKeepsWhatWasLoaded)
{
    const auto start = SelectAssetListingResult::defaultCreate(SelectAssetNextPage::firstPage());
    EXPECT_EQ(start.assetsResult(), std::nullopt);

    const auto one =
        start.copyWithAssetsResult(pageOf({"a", "b"}, infoOf(true, QStringLiteral("c2"))), pageAfter("c2"));
    const auto two = one.copyWithAssetsResult(pageOf({"c"}, infoOf(false, QStringLiteral("c3"))), std::nullopt);
    ASSERT_TRUE(two.assetsResult().has_value());
    EXPECT_EQ(two.assetsResult()->length(), 3);
    EXPECT_EQ(two.assetsResult()->items()->at(2).name(), QStringLiteral("c"));
    EXPECT_EQ(two.assetsResult()->pageInfo()->endCursor(), QStringLiteral("c3"));
    EXPECT_EQ(two.nextPage(), std::nullopt);
    // An absent page keeps the held result.
    EXPECT_EQ(one.copyWithAssetsResult(std::nullopt, pageAfter("c9")).assetsResult(), one.assetsResult());

    const auto failed = one.copyWithError(ErrorValue::of(QStringLiteral("offline")));
    EXPECT_EQ(failed.assetsResult(), one.assetsResult());
    EXPECT_EQ(failed.nextPage(), pageAfter("c2"));
    EXPECT_EQ(failed.error().toText(), QStringLiteral("offline"));
    // The next success clears the error.
    EXPECT_TRUE(failed.copyWithAssetsResult(pageOf({"c"}, std::nullopt), std::nullopt).error().isNull());
}

// The picker's state holder over the real asset repository, GraphQL service and the local fake.
struct SelectAssetBlocTest : ViewFixture, testing::Test {
    SelectAssetBlocTest()
    {
        signIn();
        chooseTeam("team-7");
    }

    std::shared_ptr<LoadSelectAssetListUseCase> useCase = std::make_shared<LoadSelectAssetListUseCase>(assets);
    SelectAssetBloc bloc{useCase, viewTime};

    // Waits for the next listing state after asking for key.
    SelectAssetListingState load(const SelectAssetNextPage& key)
    {
        std::optional<SelectAssetListingState> state;
        const auto listening = bloc.listingStateStream().listen([&](const auto& s) { state = s; });
        bloc.nextPage(key);
        EXPECT_TRUE(processEventsUntil([&] { return state.has_value(); }));
        listening.cancel();
        return state.value_or(SelectAssetListingState{});
    }
};

TEST_F(SelectAssetBlocTest, FortySevenAssetsComeInPagesOfTwentyEachAfterThePreviousEndCursor)
{
    std::vector<qsizetype> lengths;
    std::optional<SelectAssetNextPage> key = SelectAssetNextPage::firstPage();
    while (key) {
        const SelectAssetListingState state = load(*key);
        ASSERT_TRUE(state.error.isNull()) << state.error.toText().toStdString();
        lengths.push_back(state.items.size());
        key = state.nextPageKey;
        ASSERT_LT(lengths.size(), 5u);
    }
    EXPECT_THAT(lengths, ElementsAre(20, 40, 47));

    ASSERT_EQ(catalogue.requests.size(), 3u);
    EXPECT_EQ(catalogue.requests[0].dump(),
              R"({"nAfter":"","nFirst":20,"nQuery":{"appType":"screenCaptureApp","originalFileName_contains":""},)"
              R"("nSort":{"originalFileName":"ASC"},"nTeamId":"team-7"})");
    // Each cursor is the end cursor of the page before it, which the service made opaque.
    EXPECT_EQ(FakeAssetCatalogue::cursorOf(catalogue.requests[1]), catalogue.endCursors[0]);
    EXPECT_EQ(FakeAssetCatalogue::cursorOf(catalogue.requests[2]), catalogue.endCursors[1]);
    EXPECT_EQ(useCase->lastResult()->assetsResult()->items()->at(46).name(), QStringLiteral("Asset 0047"));
}

TEST_F(SelectAssetBlocTest, SearchTextsSettleAfterASecondAndRepeatsAreDropped)
{
    StreamRecorder<SelectAssetNextPage> firstPages(
        bloc.firstPageStream(), time, [](const SelectAssetNextPage& key) -> QString {
            return u'"' + key.search().value_or(QStringLiteral("<absent>")) + u'"';
        });
    EXPECT_THAT(firstPages.events, ElementsAre(QStringLiteral("0:\"\"")));

    // Each text typed, then the time until the next key.
    const std::pair<const char*, qint64> typing[] = {
        {"Lob", 300},
        {"Lobb", 300},
        {"Lobby", 1000},
        // One more letter and back within the second: the same text again, dropped.
        {"Lobbyx", 500},
        {"Lobby", 2000},
        // Spaces are kept; an emptied field lists everything again.
        {" Lobby ", 1000},
        {"", 1000}};
    for (const auto& [text, pause] : typing) {
        bloc.search(QString::fromLatin1(text));
        time.advanceBy(pause);
    }
    EXPECT_THAT(firstPages.events, ElementsAre(QStringLiteral("0:\"\""), QStringLiteral("1600:\"Lobby\""),
                                               QStringLiteral("5100:\" Lobby \""), QStringLiteral("6100:\"\"")));
}

TEST_F(SelectAssetBlocTest, AFailedPageKeepsTheRowsAndItsKeyForTheRetry)
{
    catalogue.fault = [](int request, const Json&) -> std::optional<FakeHttpServer::Reply> {
        if (request == 2)
            return FakeHttpServer::Reply::json(500, R"({"errors":[{"message":"down"}]})");
        return std::nullopt;
    };
    const SelectAssetListingState first = load(SelectAssetNextPage::firstPage());
    const SelectAssetListingState failed = load(*first.nextPageKey);
    EXPECT_EQ(failed.items.size(), 20);
    EXPECT_FALSE(failed.error.isNull());
    EXPECT_EQ(failed.nextPageKey, first.nextPageKey);

    const SelectAssetListingState retried = load(*failed.nextPageKey);
    EXPECT_TRUE(retried.error.isNull());
    EXPECT_EQ(retried.items.size(), 40);
    EXPECT_EQ(catalogue.requests[2]["nAfter"], catalogue.requests[1]["nAfter"]);
}

TEST_F(SelectAssetBlocTest, ANewerKeyCancelsTheOlderRequestWhoseAnswerIsDropped)
{
    bool release = false;
    catalogue.fault = [&](int request, const Json&) -> std::optional<FakeHttpServer::Reply> {
        if (request != 1)
            return std::nullopt;
        FakeHttpServer::Reply held = FakeHttpServer::Reply::json(
            200, R"({"data":{"assets":{"page":{"edges":[{"node":{"_id":"old","originalFileName":"Old"}}],)"
                 R"("pageInfo":{"hasNextPage":false}}}}})");
        held.heldUntil = [&] { return release; };
        return held;
    };
    std::vector<SelectAssetListingState> states;
    const auto listening = bloc.listingStateStream().listen([&](const auto& s) { states.push_back(s); });
    bloc.nextPage(SelectAssetNextPage::firstPage(QStringLiteral("a")));
    ASSERT_TRUE(processEventsUntil([&] { return catalogue.requests.size() == 1; }));
    bloc.nextPage(SelectAssetNextPage::firstPage(QStringLiteral("Asset 001")));
    ASSERT_TRUE(processEventsUntil([&] { return states.size() == 1; }));
    release = true;
    processEventsUntil([] { return false; }, 300);

    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].items.size(), 10);
    EXPECT_EQ(useCase->lastResult()->assetsResult()->length(), 10);
    listening.cancel();
}

TEST_F(SelectAssetBlocTest, AThrownValueThatIsNotAnExceptionBecomesUnknownException)
{
    class Throwing : public MemoryAssets {
    public:
        using MemoryAssets::MemoryAssets;
        QCoro::Task<AssetsResult> loadSelectAssets(int, std::optional<QString>, QueryAsset) override { throw 42; }
    };
    CallLog log{time, {}};
    SelectAssetBloc throwing(std::make_shared<LoadSelectAssetListUseCase>(std::make_shared<Throwing>(log, settings)),
                             viewTime);
    std::optional<SelectAssetListingState> state;
    const auto listening = throwing.listingStateStream().listen([&](const auto& s) { state = s; });
    throwing.nextPage(SelectAssetNextPage::firstPage());
    ASSERT_TRUE(processEventsUntil([&] { return state.has_value(); }));
    EXPECT_EQ(state->error.toText(), QStringLiteral("Instance of 'BrevaloException'"));
    EXPECT_EQ(state->error.as<BrevaloException>()->message(), QStringLiteral("Unknown exception"));
    EXPECT_EQ(state->nextPageKey, SelectAssetNextPage::firstPage());
    listening.cancel();
}

// The whole picker without a window: the state holder and its paged list, with the list's page requests
// made as a view makes them.
struct SelectAssetListTest : SelectAssetBlocTest {
    paging::PagedListModel& list() { return *bloc.listModel(); }
    bool settled()
    {
        return processEventsUntil([&] { return list().status() != paging::PagingStatus::loadingFirstPage; });
    }
    QString nameAt(int item)
    {
        return list().data(list().index(2 * item), paging::PagedListModel::FirstItemRole).toString();
    }
};

TEST_F(SelectAssetListTest, OpeningSendsOneRequestAndScrollingToTheEndLoadsEachPageOnce)
{
    ASSERT_TRUE(settled());
    EXPECT_EQ(catalogue.requests.size(), 1u);
    for (int page = 2; page <= 3; ++page) {
        list().itemBuilt(list().lastItemRow());
        list().itemBuilt(list().lastItemRow());
        ASSERT_TRUE(processEventsUntil([&] { return catalogue.requests.size() == std::size_t(page); }));
        ASSERT_TRUE(
            processEventsUntil([&] { return bloc.controller().value().itemCount() == std::min(20 * page, 47); }));
    }
    EXPECT_EQ(list().status(), paging::PagingStatus::completed);
    list().itemBuilt(list().lastItemRow());
    processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(catalogue.requests.size(), 3u);
    EXPECT_EQ(list().rowCount(), 2 * 47 - 1);
}

TEST_F(SelectAssetListTest, ATypedSearchSendsOneRequestAndClearingItListsEverything)
{
    ASSERT_TRUE(settled());
    catalogue.add(QStringLiteral("Lobby north"));
    catalogue.add(QStringLiteral("lobby south"), "screenCaptureApp", QStringLiteral("/floor 1"));
    for (const char* text : {"Lob", "Lobb", "Lobby"}) {
        bloc.setSearchText(QString::fromLatin1(text));
        time.advanceBy(300);
    }
    time.advanceBy(700);
    ASSERT_TRUE(settled());
    ASSERT_EQ(catalogue.requests.size(), 2u);
    EXPECT_EQ(FakeAssetCatalogue::searchOf(catalogue.requests[1]), QStringLiteral("Lobby"));
    EXPECT_EQ(list().status(), paging::PagingStatus::completed);
    EXPECT_EQ(nameAt(0), QStringLiteral("Lobby north"));
    EXPECT_EQ(list().data(list().index(2), paging::PagedListModel::FirstItemRole + 1).toString(),
              QStringLiteral("/floor 1"));

    bloc.setSearchText(QString());
    time.advanceBy(1000);
    ASSERT_TRUE(settled());
    EXPECT_EQ(FakeAssetCatalogue::searchOf(catalogue.requests[2]), QString());
    // 20 rows, 19 dividers, a divider and the progress footer.
    EXPECT_EQ(list().rowCount(), 41);

    bloc.setSearchText(QStringLiteral("nothing like it"));
    time.advanceBy(1000);
    ASSERT_TRUE(settled());
    EXPECT_EQ(list().display(), paging::PagedListModel::Display::NoItemsFound);
}

TEST_F(SelectAssetListTest, RefreshReloadsTheFirstPageOfTheCurrentSearchAndChoosingGivesTheAsset)
{
    ASSERT_TRUE(settled());
    bloc.setSearchText(QStringLiteral("Asset 00"));
    time.advanceBy(1000);
    ASSERT_TRUE(settled());
    bloc.refresh();
    EXPECT_TRUE(bloc.refreshing());
    ASSERT_TRUE(settled());
    ASSERT_EQ(catalogue.requests.size(), 3u);
    EXPECT_EQ(FakeAssetCatalogue::searchOf(catalogue.requests[2]), QStringLiteral("Asset 00"));
    EXPECT_EQ(FakeAssetCatalogue::cursorOf(catalogue.requests[2]), "");
    time.advanceBy(SelectAssetBloc::refreshIndicatorMs);
    EXPECT_FALSE(bloc.refreshing());

    std::vector<AssetChoice> chosen;
    QObject::connect(&bloc, &SelectAssetBloc::chosen, [&](const AssetChoice& choice) { chosen.push_back(choice); });
    bloc.choose(3);
    bloc.choose(99);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].name(), QStringLiteral("Asset 0004"));
    EXPECT_EQ(chosen[0].asset()->id(), QStringLiteral("id-4"));
}

} // namespace
} // namespace brevalo::test
