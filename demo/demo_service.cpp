#include "demo_service.h"

#include "assembly_desk.h"
#include "demo_catalogue.h"
#include "graphql_desk.h"
#include "http_endpoint.h"
#include "oauth_desk.h"
#include "subscription_hub.h"
#include "upload_signer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QRegularExpression>
#include <QWebSocket>

#include <cstdio>

namespace brevalo::demo {

namespace {

using Json = nlohmann::ordered_json;

Json assetSummary(const DemoCatalogue& catalogue, const DemoCatalogue::Asset& asset)
{
    Json upload;
    if (const auto last = catalogue.lastUpload(asset.id))
        upload = {{"receivedAt", last->receivedAt.toString(Qt::ISODate).toStdString()},
                  {"width", last->width},
                  {"height", last->height},
                  {"bytes", last->bytes},
                  {"fileName", last->fileName.toStdString()},
                  {"count", last->count}};
    return {{"id", asset.id.toStdString()},
            {"teamId", asset.teamId.toStdString()},
            {"name", asset.name.toStdString()},
            {"snapshotDuration", asset.snapshotDuration ? Json(*asset.snapshotDuration) : Json()},
            {"snapshotResolution", asset.snapshotResolution ? Json(asset.snapshotResolution->toStdString()) : Json()},
            {"upload", upload}};
}

} // namespace

DemoService::DemoService(Settings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), catalogue_(std::make_unique<DemoCatalogue>(settings_.userName)),
      oauth_(std::make_unique<OAuthDesk>(
          OAuthDesk::Settings{settings_.clientId, settings_.clientSecret, settings_.userName, settings_.password,
                              settings_.accessTokenLifetimeSeconds, 14 * 24 * 3600,
                              settings_.dataDir.filePath(QStringLiteral("sessions.json"))})),
      signer_(std::make_unique<UploadSigner>()),
      graphql_(std::make_unique<GraphqlDesk>(*catalogue_, *oauth_, *signer_)),
      assemblies_(std::make_unique<AssemblyDesk>(*catalogue_, *signer_,
                                                 QDir(settings_.dataDir.filePath(QStringLiteral("uploads"))))),
      hub_(std::make_unique<SubscriptionHub>(*catalogue_, *oauth_, settings_.keepAliveMs)),
      main_(std::make_unique<HttpEndpoint>([this](const QHttpServerRequest& r) { return serveMain(r); })),
      upload_(std::make_unique<HttpEndpoint>([this](const QHttpServerRequest& r) { return serveUpload(r); },
                                             AssemblyDesk::kMaxBody))
{}

DemoService::~DemoService() = default;

bool DemoService::start()
{
    if (!settings_.dataDir.mkpath(QStringLiteral("uploads"))) {
        error_ = QStringLiteral("Cannot create %1").arg(settings_.dataDir.filePath(QStringLiteral("uploads")));
        return false;
    }
    port_ = main_->listenLocal(settings_.port);
    if (port_ == 0) {
        error_ = QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(settings_.port);
        return false;
    }
    uploadPort_ = upload_->listenLocal(settings_.uploadPort);
    if (uploadPort_ == 0) {
        error_ = QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(settings_.uploadPort);
        return false;
    }
    webSocketPort_ = hub_->listenLocal(settings_.webSocketPort);
    if (webSocketPort_ == 0) {
        error_ = QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(settings_.webSocketPort);
        return false;
    }
    return true;
}

QUrl DemoService::serverUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_));
}

QUrl DemoService::graphqlUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/graphql").arg(port_));
}

QUrl DemoService::graphqlWebSocketUrl() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/graphql").arg(webSocketPort_));
}

QUrl DemoService::uploadUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(uploadPort_));
}

HttpReply DemoService::serveMain(const QHttpServerRequest& request)
{
    const QString path = request.url().path();
    if (path == QLatin1String("/oauth/token")) {
        if (refreshRefusalPending_ && request.body().contains("grant_type=refresh_token")) {
            refreshRefusalPending_ = false;
            settings_.faults.record(FaultPlan::Fault::RefreshRefused);
            std::printf("fault: refresh refused\n");
            std::fflush(stdout);
            return errorReply(503, "temporarily_unavailable", QStringLiteral("Injected fault"));
        }
        return oauth_->handle(request);
    }
    if (path == QLatin1String("/graphql")) {
        if (request.body().contains("ReadUploadOptions")) {
            noteUploadOptionsRequest();
            if (auto fault = injectFault(true))
                return std::move(*fault);
        }
        return graphql_->handle(request);
    }
    return servePage(request);
}

HttpReply DemoService::serveUpload(const QHttpServerRequest& request)
{
    if (request.url().path() == QLatin1String("/assemblies") && request.method() == QHttpServerRequest::Method::Post)
        if (auto fault = injectFault(false))
            return std::move(*fault);
    return assemblies_->handle(request);
}

void DemoService::noteUploadOptionsRequest()
{
    if (sinceUploadOptions_.isValid())
        longestUploadOptionsGapMs_ = std::max(longestUploadOptionsGapMs_, sinceUploadOptions_.elapsed());
    sinceUploadOptions_.start();
    ++uploadOptionsRequests_;
}

std::optional<HttpReply> DemoService::injectFault(bool graphql)
{
    const auto fault = settings_.faults.next(graphql);
    if (!fault)
        return std::nullopt;
    std::printf("fault: %s on %s\n", qPrintable(FaultPlan::nameOf(*fault)), graphql ? "upload options" : "assembly");
    std::fflush(stdout);
    switch (*fault) {
    case FaultPlan::Fault::RefreshRefused:
        // Counted when the next renewal is refused.
        refreshRefusalPending_ = true;
        return std::nullopt;
    case FaultPlan::Fault::SocketDrop:
        settings_.faults.record(*fault);
        hub_->dropAll();
        return std::nullopt;
    case FaultPlan::Fault::ServerError:
        settings_.faults.record(*fault);
        return errorReply(500, "server_error", QStringLiteral("Injected fault"));
    case FaultPlan::Fault::Unavailable:
        settings_.faults.record(*fault);
        return errorReply(503, "temporarily_unavailable", QStringLiteral("Injected fault"));
    case FaultPlan::Fault::Hang:
        settings_.faults.record(*fault);
        return HttpReply::hang();
    case FaultPlan::Fault::Drop:
        settings_.faults.record(*fault);
        return HttpReply::drop();
    case FaultPlan::Fault::HostileFrames:
        settings_.faults.record(*fault);
        hub_->sendHostileFrames();
        return std::nullopt;
    case FaultPlan::Fault::Deep:
        settings_.faults.record(*fault);
        return HttpReply::json(200, QByteArray(100000, '[') + QByteArray(100000, ']'));
    case FaultPlan::Fault::Trickle:
        settings_.faults.record(*fault);
        return HttpReply::trickle(200,
                                  R"({"data":{"getFileUploadScreenCaptureOptions":)" + QByteArray(1000, ' ') + "}}");
    case FaultPlan::Fault::Malformed:
        settings_.faults.record(*fault);
        return graphql ? HttpReply::json(200, QByteArray(R"({"data":{"getFileUploadScreenCaptureOptions":{"params")"))
                       : HttpReply::of(200, "text/html", "<html><body>Bad gateway</body></html>");
    }
    return std::nullopt;
}

HttpReply DemoService::servePage(const QHttpServerRequest& request)
{
    const QString path = request.url().path();
    const auto method = request.method();
    if (path == QLatin1String("/") && method == QHttpServerRequest::Method::Get) {
        QFile page(QStringLiteral(":/demo/index.html"));
        page.open(QIODevice::ReadOnly);
        HttpReply reply = HttpReply::of(200, "text/html; charset=utf-8", page.readAll());
        reply.headers.append(
            {QByteArray("Content-Security-Policy"),
             QByteArray("default-src 'self'; img-src 'self'; style-src 'unsafe-inline'; script-src 'unsafe-inline'")});
        return reply;
    }
    if (path == QLatin1String("/demo/api/assets") && method == QHttpServerRequest::Method::Get) {
        Json assets = Json::array();
        for (const DemoCatalogue::Asset& asset : catalogue_->screenCaptureAssets())
            assets.push_back(assetSummary(*catalogue_, asset));
        Json faults = Json::object();
        for (const auto& [name, count] : settings_.faults.injectedByName())
            faults[name.toStdString()] = count;
        return HttpReply::json(200, {{"uploads", catalogue_->uploadCount()},
                                     {"uploadOptionsRequests", uploadOptionsRequests_},
                                     {"longestUploadOptionsGapMs", longestUploadOptionsGapMs_},
                                     {"faultsInjected", settings_.faults.injected()},
                                     {"faults", faults},
                                     {"devices", catalogue_->deviceCount()},
                                     {"tokensIssued", oauth_->issued()},
                                     {"laterAssetPages", graphql_->laterPagesServed()},
                                     {"connections", hub_->openConnections()},
                                     {"connectionsAccepted", hub_->acceptedConnections()},
                                     {"subscriptions", hub_->activeSubscriptions()},
                                     {"assets", assets}});
    }
    if (path == QLatin1String("/demo/api/devices") && method == QHttpServerRequest::Method::Get) {
        Json devices = Json::array();
        for (const auto& [teamId, device] : catalogue_->devices())
            devices.push_back({{"team", teamId.toStdString()}, {"device", device}});
        return HttpReply::json(200, {{"devices", devices}});
    }
    if (path == QLatin1String("/demo/api/faults") && method == QHttpServerRequest::Method::Post) {
        const QByteArray body = request.body();
        const Json change = parseRequestJson(body);
        if (!request.value("Content-Type").toLower().startsWith("application/json") || !change.is_object() ||
            !change.contains("paused") || !change["paused"].is_boolean())
            return errorReply(400, "invalid_request", QStringLiteral("Send {\"paused\": true or false} as JSON"));
        settings_.faults.setPaused(change["paused"].get<bool>());
        return HttpReply::json(200, {{"paused", change["paused"]}});
    }
    static const QRegularExpression assetRoute(QStringLiteral("^/demo/api/assets/([0-9a-f]{24})$"));
    if (const auto match = assetRoute.match(path); match.hasMatch()) {
        const QString id = match.captured(1);
        if (method == QHttpServerRequest::Method::Delete)
            return catalogue_->remove(id) ? HttpReply::json(200, {{"deleted", id.toStdString()}})
                                          : errorReply(404, "not_found", QStringLiteral("No such asset"));
        if (method == QHttpServerRequest::Method::Post)
            return changeAsset(id, request);
        return errorReply(405, "method_not_allowed", QStringLiteral("POST or DELETE"));
    }
    static const QRegularExpression imageRoute(QStringLiteral("^/demo/uploads/([0-9a-f]{24})\\.png$"));
    if (const auto match = imageRoute.match(path); match.hasMatch() && method == QHttpServerRequest::Method::Get) {
        const auto upload = catalogue_->lastUpload(match.captured(1));
        QFile file(upload ? upload->filePath : QString());
        if (!upload || !file.open(QIODevice::ReadOnly))
            return errorReply(404, "not_found", QStringLiteral("Nothing uploaded yet"));
        HttpReply reply = HttpReply::of(200, "image/png", file.readAll());
        reply.headers.append({QByteArray("Cache-Control"), QByteArray("no-store")});
        return reply;
    }
    return errorReply(404, "not_found", QStringLiteral("No such route"));
}

HttpReply DemoService::changeAsset(const QString& id, const QHttpServerRequest& request)
{
    // JSON only: a page elsewhere cannot send that to 127.0.0.1 without a preflight, which is never allowed.
    if (!request.value("Content-Type").toLower().startsWith("application/json"))
        return errorReply(415, "invalid_request", QStringLiteral("The body must be application/json"));
    const QByteArray body = request.body();
    const Json change = parseRequestJson(body);
    if (!change.is_object() || change.size() != 1)
        return errorReply(400, "invalid_request", QStringLiteral("One change at a time"));
    bool done = false;
    if (change.contains("name") && change["name"].is_string())
        done = catalogue_->rename(id, QString::fromStdString(change["name"].get<std::string>()));
    else if (change.contains("snapshotDuration") && change["snapshotDuration"].is_number_integer())
        done = catalogue_->setSnapshotDuration(id, change["snapshotDuration"].get<int>());
    else if (change.contains("snapshotResolution") && change["snapshotResolution"].is_string())
        done = catalogue_->setSnapshotResolution(
            id, QString::fromStdString(change["snapshotResolution"].get<std::string>()));
    else if (change.contains("snapshotResolution") && change["snapshotResolution"].is_null())
        done = catalogue_->setSnapshotResolution(id, std::nullopt);
    else
        return errorReply(400, "invalid_request", QStringLiteral("Unknown change"));
    if (!done)
        return errorReply(404, "not_found", QStringLiteral("No such asset, or a value it cannot take"));
    const auto asset = catalogue_->asset(id);
    return HttpReply::json(200, assetSummary(*catalogue_, *asset));
}

} // namespace brevalo::demo
