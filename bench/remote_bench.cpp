// What remote access costs the UI thread and the memory, each against a baseline of the same run:
//   build/.../bench/remote_bench
// 1. Uploading a 50 MB capture: resident memory during the upload against the idle figure before it.
// 2. A 1,000-asset GraphQL page: the longest stall of the UI thread while the page is fetched and decoded,
//    against the stall of parsing the same answer on the UI thread.

#include "data/local/settings.h"
#include "data/remote/graphql/graphql_api_service.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_http_link.h"
#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "data/remote/restapi/rest_api_service.h"
#include "stall_meter.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/process_memory.h"
#include "utils/streams/qt_scheduler.h"
#include "utils/streams/sources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using namespace brevalo;

QByteArray assetsAnswer(int count)
{
    Json edges = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "64f0c0ffee" + std::to_string(100000 + i);
        edges.push_back({{"node",
                          {{"_id", id},
                           {"type", "app"},
                           {"fileType", "app"},
                           {"appType", "screenCaptureApp"},
                           {"webType", nullptr},
                           {"originalFileName", "Screen capture " + std::to_string(i)},
                           {"thumbnail", "https://cdn.example/" + id + ".png"},
                           {"bucket", "brevalo-assets"},
                           {"createdAt", "2026-11-02T10:15:00.000Z"},
                           {"AWSS3ID", "s3/" + id},
                           {"status", "ACTIVE"},
                           {"subType", "capture"},
                           {"youtubeType", nullptr},
                           {"commonType", "app"},
                           {"tags", {"lobby", "floor-2"}},
                           {"lastUpdatedDate", "2026-12-01T08:00:00.000Z"},
                           {"teamId", "team-42"},
                           {"path", "/assets/" + id},
                           {"snapshotDuration", 5},
                           {"snapshotResolution", "4K"}}}});
    }
    Json answer = {{"data", {{"assets", {{"page", {{"edges", edges}, {"pageInfo", {{"hasNextPage", true}}}}}}}}}};
    return QByteArray::fromStdString(answer.dump());
}

void uploadMemory(rx::Scheduler& scheduler, std::shared_ptr<QNetworkAccessManager> network,
                  std::shared_ptr<HttpLogger> logger)
{
    test::FakeHttpServer server(
        [](const auto&) { return test::FakeHttpServer::Reply::json(200, R"({"assembly_id":"a"})"); });
    server.setKeepBodiesUpTo(0);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("capture.png"));
    constexpr qint64 size = 50LL * 1000 * 1000;
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray chunk(1 << 20, '\x42');
        for (qint64 written = 0; written < size; written += chunk.size())
            file.write(chunk.left(int(qMin<qint64>(chunk.size(), size - written))));
    }
    auto client = std::make_shared<HttpClient>(QStringLiteral("HttpUpload"), server.url(), network, logger, scheduler);
    RestApiService service(client, client, ClientCredentials(QString(), QString()));
    // Warm-up upload of a small file, so that the idle figure includes the network stack.
    test::await(service.uploadFile(path + QStringLiteral(".small"), QStringLiteral("x"), UploadOptions{})
                    .then([](UploadResponse) {}, [](const std::exception&) {}),
                10000);

    const qint64 idle = test::residentKiB();
    qint64 peak = idle;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = qMax(peak, test::residentKiB()); });
    sampler.start(5);
    test::await(service.uploadFile(path, QStringLiteral("capture.png"), UploadOptions{}), 120000);
    sampler.stop();
    peak = qMax(peak, test::residentKiB());
    std::printf("upload 50 MB: idle %lld KiB, peak %lld KiB, added %.2f MB (%.3fx the file size; target under 5 MB)\n",
                idle, peak, double(peak - idle) / 1024.0, double(peak - idle) * 1024.0 / double(size));
}

void pageStall(rx::Scheduler& scheduler, std::shared_ptr<QNetworkAccessManager> network,
               std::shared_ptr<HttpLogger> logger)
{
    const QByteArray answer = assetsAnswer(1000);
    test::FakeHttpServer server([&](const auto&) { return test::FakeHttpServer::Reply::json(200, answer); });
    auto http = std::make_shared<HttpClient>(QStringLiteral("GraphQL"), server.url(QStringLiteral("/graphql")), network,
                                             logger, scheduler);
    auto link =
        std::make_shared<GraphqlHttpLink>(http, []() -> QCoro::Task<QString> { co_return QStringLiteral("Bearer x"); });
    auto client = std::make_shared<GraphqlClient>(link, nullptr);

    // The team that scopes the listing, in a settings file of the bench's own.
    QTemporaryDir folder;
    auto settings = std::make_shared<Settings>(
        std::make_shared<RxPreferences>(folder.filePath(QStringLiteral("preferences.json"))));
    settings->team.set(Team::create([](Team::Builder& b) { b.id = QStringLiteral("t"); }));
    GraphqlApiService api(client, settings);
    const QueryAsset query =
        QueryAsset::create([](QueryAsset::Builder& b) { b.appType = QStringLiteral("screenCaptureApp"); });

    StallMeter meter;
    // Baseline: the same answer parsed on the UI thread.
    meter.start();
    std::size_t parsedKeys = 0;
    QTimer::singleShot(5, [&] { parsedKeys = Json::parse(answer.constBegin(), answer.constEnd()).size(); });
    test::processEventsUntil([] { return false; }, 60);
    const double baseline = meter.stopMs();
    if (parsedKeys == 0)
        std::printf("the baseline parse did not run\n");

    double worst = 0;
    for (int run = 0; run < 5; ++run) {
        meter.start();
        const AssetsResult page = test::await(api.getAssets(20, std::nullopt, query), 30000);
        worst = qMax(worst, meter.stopMs());
        if (page.length() != 1000)
            std::printf("unexpected page length %lld\n", qint64(page.length()));
    }
    std::printf("asset page of 1,000: longest UI-thread stall %.2f ms during the call, against %.2f ms for parsing it "
                "on the UI thread (%.2fx; target under 5 ms)\n",
                worst, baseline, baseline > 0 ? worst / baseline : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    rx::QtScheduler scheduler;
    auto network = std::make_shared<QNetworkAccessManager>();
    auto logger = std::make_shared<HttpLogger>([](const QString&) {});
    uploadMemory(scheduler, network, logger);
    pageStall(scheduler, network, logger);
    return 0;
}
