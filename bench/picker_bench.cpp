// What the asset picker costs on a large team, each figure against a baseline measured in the same run:
//   build/release/bench/picker_bench        (offscreen: QT_QPA_PLATFORM=offscreen)
// 2,000 screen-capture assets served by the local GraphQL fake in pages of 20, the fake on a thread of its
// own so that its work is not counted as the program's; the list is scrolled from top to bottom through
// its model, without rendering (each time a page has arrived, the last row is built, as a view builds it
// when it scrolls into sight).
// 1. Requests: exactly one per page, 100 in all (the program exits with 1 otherwise).
// 2. Stall: the longest UI-thread stall while a page arrives and is appended, the last ten pages (about
//    2,000 rows held) against the first ten (the list nearly empty): appending must not grow with the list.
// 3. Memory: heap bytes per loaded row, against the bytes of the row's JSON on the wire.

#include "platform/platform_factory.h"
#include "stall_meter.h"
#include "temporary_home.h"
#include "ui/select_asset/select_asset_bloc.h"
#include "ui/view_fixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <malloc.h>

#include <cstdio>

namespace {

using namespace brevalo;

qint64 heapBytes()
{
    return qint64(mallinfo2().uordblks);
}

// The catalogue's GraphQL endpoint, answering on its own thread.
class ThreadedCatalogue {
public:
    explicit ThreadedCatalogue(int assets) : catalogue_(test::FakeAssetCatalogue::numbered(assets))
    {
        thread_.start();
        anchor_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &anchor_,
            [this] {
                server_ = new test::FakeHttpServer([this](const test::FakeHttpServer::Request& request) {
                    auto reply = catalogue_.answer(request.body);
                    requests_ = int(catalogue_.requests.size());
                    return reply;
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ThreadedCatalogue()
    {
        QMetaObject::invokeMethod(
            &anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    QUrl url() const { return server_->url(QStringLiteral("/graphql")); }
    int requests() const { return requests_; }
    // Read once the answers are over.
    const test::FakeAssetCatalogue& catalogue() const { return catalogue_; }

private:
    test::FakeAssetCatalogue catalogue_;
    QThread thread_;
    QObject anchor_;
    test::FakeHttpServer* server_ = nullptr;
    std::atomic<int> requests_ = 0;
};

struct PickerBench : test::ViewFixture {
    ThreadedCatalogue far{2000};
    SelectAssetBloc model;

    PickerBench()
    {
        signIn();
        chooseTeam();
        // The list's chain over the far endpoint: HTTP link, client, service, repository, use case.
        // A logger that keeps nothing: the fixture's keeps every line for the tests to read.
        auto http = std::make_shared<HttpClient>(QStringLiteral("GraphQL"), far.url(), network,
                                                 std::make_shared<HttpLogger>([](const QString&) {}), time);
        auto link =
            std::make_shared<GraphqlHttpLink>(http, [auth = authorization] { return auth->getAuthentication(); });
        auto service = std::make_shared<GraphqlApiService>(std::make_shared<GraphqlClient>(link, socketLink), settings);
        auto repository = std::make_shared<AssetRepositoryImpl>(local, settings, service, rest);
        model.start(std::make_shared<LoadSelectAssetListUseCase>(repository), viewTime);
    }

    paging::PagedListModel& list() { return *model.listModel(); }
    qsizetype rows() const { return model.controller().value().itemCount(); }

    // Waits for the page after the rows held, builds the last row as a view would and measures the stall.
    double nextPage()
    {
        const qsizetype before = rows();
        StallMeter meter;
        meter.start();
        list().itemBuilt(list().lastItemRow());
        test::processEventsUntil([&] { return rows() > before; }, 10000);
        return meter.stopMs();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // As the program does; BREVALO_DEFAULT_ALLOCATOR=1 leaves the allocator as it comes, for comparison.
    if (!qEnvironmentVariableIsSet("BREVALO_DEFAULT_ALLOCATOR"))
        tuneProcessMemory();
    const TemporaryHome home;
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("BrevaloBench"));

    PickerBench bench;
    test::processEventsUntil([&] { return bench.rows() > 0; }, 10000);
    const qint64 heapAfterFirst = heapBytes();
    const qsizetype rowsAfterFirst = bench.rows();

    std::vector<double> stalls;
    while (bench.list().status() == paging::PagingStatus::ongoing && stalls.size() < 200) {
        stalls.push_back(bench.nextPage());
    }
    test::processEventsUntil([] { return false; }, 500);
    const qint64 heapAfterAll = heapBytes();
    const qsizetype rows = bench.rows();
    const std::size_t requests = std::size_t(bench.far.requests());

    std::printf("requests: %zu for %lld rows in pages of 20 (%s)\n", requests, static_cast<long long>(rows),
                requests == 100 && rows == 2000 ? "one per page" : "WRONG");

    const auto longest = [&](std::size_t from, std::size_t to) {
        double worst = 0;
        for (std::size_t i = from; i < to && i < stalls.size(); ++i)
            worst = qMax(worst, stalls[i]);
        return worst;
    };
    const double first = longest(0, 10);
    const double last = longest(stalls.size() - 10, stalls.size());
    std::printf("stall while a page arrives and is appended: longest %.2f ms over all pages; last ten pages %.2f ms "
                "against the first ten %.2f ms (%.2fx)\n",
                longest(0, stalls.size()), last, first, first > 0 ? last / first : 0.0);

    // The wire form of a row, as the fake sends it inside its edge.
    std::size_t wire = 0;
    for (const Json& node : bench.far.catalogue().assets)
        wire += Json{{"node", node}, {"cursor", "b2Zmc2V0OjIwMDA="}}.dump().size() + 1;
    const double wirePerRow = double(wire) / double(bench.far.catalogue().assets.size());
    const double heapPerRow = double(heapAfterAll - heapAfterFirst) / double(rows - rowsAfterFirst);
    std::printf("memory: %.0f heap bytes per loaded row (%lld rows), against %.0f bytes of its JSON on the wire "
                "(%.2fx)\n",
                heapPerRow, static_cast<long long>(rows), wirePerRow, heapPerRow / wirePerRow);
    return requests == 100 && rows == 2000 ? 0 : 1;
}
