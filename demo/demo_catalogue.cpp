#include "demo_catalogue.h"

#include "http_endpoint.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <tuple>

namespace brevalo::demo {

namespace {

constexpr auto kScreenCapture = "screenCaptureApp";

// Ids shaped like the service's: 24 hexadecimal digits.
QString objectId(int kind, int n)
{
    return QStringLiteral("64b0%1%2").arg(kind, 4, 16, QLatin1Char('0')).arg(n, 16, 16, QLatin1Char('0'));
}

std::string text(const QString& value)
{
    return value.toStdString();
}

std::string isoTime(const QDateTime& time)
{
    return text(time.toUTC().toString(Qt::ISODateWithMs));
}

// Assets are listed by name, letter case aside, and by id among equal names, so a cursor is a total order.
bool orderedBefore(const QString& name, const QString& id, const QString& otherName, const QString& otherId)
{
    const int byName = name.compare(otherName, Qt::CaseInsensitive);
    return byName < 0 || (byName == 0 && id < otherId);
}

bool orderedBefore(const DemoCatalogue::Asset& a, const DemoCatalogue::Asset& b)
{
    return orderedBefore(a.name, a.id, b.name, b.id);
}

QByteArray cursorOf(const DemoCatalogue::Asset& asset)
{
    const Json key = Json::array({text(asset.name), text(asset.id)});
    return QByteArray::fromStdString(key.dump()).toBase64(QByteArray::Base64UrlEncoding);
}

std::optional<std::pair<QString, QString>> cursorKey(const QString& cursor)
{
    const auto decoded = QByteArray::fromBase64Encoding(cursor.toLatin1(), QByteArray::Base64UrlEncoding |
                                                                               QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const Json key = parseRequestJson(decoded.decoded);
    if (!key.is_array() || key.size() != 2 || !key[0].is_string() || !key[1].is_string())
        return std::nullopt;
    return std::pair{QString::fromStdString(key[0].get<std::string>()),
                     QString::fromStdString(key[1].get<std::string>())};
}

} // namespace

DemoCatalogue::DemoCatalogue(QString userName, QObject* parent)
    : QObject(parent), userName_(std::move(userName)), userId_(objectId(1, 1))
{
    const QDateTime created = QDateTime::currentDateTimeUtc().addDays(-30);
    const QString lobby = objectId(2, 1);
    const QString operations = objectId(2, 2);

    // Fifty screen-capture assets in the first team: every place shows every kind of board. The periods
    // include one minute so that a person (or a test) sees uploads arrive without waiting long.
    const std::array places{"Lobby",    "Reception",  "Cafeteria",  "Boardroom",     "Warehouse",
                            "Showroom", "Front Desk", "Break Room", "Training Room", "Help Desk"};
    const std::array boards{"Dashboard", "Sales Board", "KPI Wall", "Menu", "Welcome"};
    const std::array durations{1, 5, 10, 15, 30, 60};
    const std::array<std::optional<QString>, 4> resolutions{QStringLiteral("720p"), std::nullopt, QStringLiteral("2K"),
                                                            QStringLiteral("4K")};
    int n = 0;
    for (const char* place : places)
        for (const char* board : boards) {
            Asset asset;
            asset.id = objectId(3, ++n);
            asset.teamId = lobby;
            asset.name = QStringLiteral("%1 %2").arg(QLatin1String(place), QLatin1String(board));
            asset.path = n % 3 == 0 ? QStringLiteral("/Screens/%1").arg(QLatin1String(place)) : QString();
            asset.appType = QString::fromLatin1(kScreenCapture);
            asset.snapshotDuration = durations[static_cast<std::size_t>(n) % durations.size()];
            asset.snapshotResolution = resolutions[static_cast<std::size_t>(n) % resolutions.size()];
            asset.createdAt = created.addSecs(n * 3600);
            asset.lastUpdated = asset.createdAt;
            assets_.push_back(asset);
        }
    // One that captures continuously, for runs that must see many cycles.
    assets_.push_back({objectId(3, ++n), lobby, QStringLiteral("Live Feed (continuous)"), QString(),
                       QString::fromLatin1(kScreenCapture), 0, QStringLiteral("720p"), created, created});

    // Other kinds, some with names a search for a place also matches: none of them may be listed.
    const std::array others{std::pair{"Lobby Web Page", "webApp"}, std::pair{"Lobby Clock", "clockApp"},
                            std::pair{"Cafeteria Video", "youtubeApp"}, std::pair{"Reception Weather", "weatherApp"}};
    for (const auto& [name, appType] : others)
        assets_.push_back({objectId(3, ++n), lobby, QString::fromLatin1(name), QString(), QString::fromLatin1(appType),
                           std::nullopt, std::nullopt, created, created});

    // The second team holds a few of its own.
    for (const char* name : {"Dock Door Monitor", "Night Shift Board", "Loading Bay Status"})
        assets_.push_back({objectId(3, ++n), operations, QString::fromLatin1(name), QString(),
                           QString::fromLatin1(kScreenCapture), 5, QStringLiteral("2K"), created, created});

    std::sort(assets_.begin(), assets_.end(), [](const Asset& a, const Asset& b) { return orderedBefore(a, b); });
}

Json DemoCatalogue::profile() const
{
    const Json ownerPermissions = {{"assetCanDelete", true},    {"assetCanEdit", true},    {"assetCanCreate", true},
                                   {"screenCanCreate", true},   {"screenCanEdit", true},   {"screenCanDelete", true},
                                   {"playlistCanCreate", true}, {"playlistCanEdit", true}, {"playlistCanDelete", true},
                                   {"scheduleCanCreate", true}, {"scheduleCanEdit", true}, {"scheduleCanDelete", true}};
    Json memberPermissions = ownerPermissions;
    for (auto& [key, value] : memberPermissions.items())
        value = key.find("Edit") != std::string::npos;
    return {
        {"_id", text(userId_)},
        {"accountId", text(objectId(4, 1))},
        {"brandingData", nullptr},
        {"email", text(userName_)},
        {"feature", {{"branding", false}, {"remoteControl", true}, {"proofOfPlay", false}}},
        {"firstName", "Demo"},
        {"lastName", "Person"},
        {"name", "Demo Person"},
        {"teams", Json::array({{{"_id", text(objectId(2, 1))},
                                {"permissions", ownerPermissions},
                                {"name", "Lobby Screens"},
                                {"role", "owner"}},
                               {{"_id", text(objectId(2, 2))},
                                {"permissions", memberPermissions},
                                {"name", "Operations"},
                                {"role", "member"}}})},
        {"username", text(userName_)},
    };
}

bool DemoCatalogue::isTeamOfUser(const QString& teamId) const
{
    return teamId == objectId(2, 1) || teamId == objectId(2, 2);
}

std::optional<DemoCatalogue::Page> DemoCatalogue::assets(const QString& teamId, const Json& query,
                                                         std::optional<int> first, const QString& after) const
{
    std::optional<std::pair<QString, QString>> afterKey;
    if (!after.isEmpty()) {
        afterKey = cursorKey(after);
        if (!afterKey)
            return std::nullopt;
    }
    const auto textFilter = [&query](const char* key) -> std::optional<QString> {
        if (!query.is_object() || !query.contains(key) || !query[key].is_string())
            return std::nullopt;
        return QString::fromStdString(query[key].get<std::string>());
    };
    const auto id = textFilter("_id");
    const auto appType = textFilter("appType");
    const auto nameContains = textFilter("originalFileName_contains");

    Page page;
    bool more = false;
    for (const Asset& asset : assets_) {
        if (asset.teamId != teamId || (id && asset.id != *id) || (appType && asset.appType != *appType) ||
            (nameContains && !asset.name.contains(*nameContains, Qt::CaseInsensitive)))
            continue;
        if (afterKey) {
            if (!orderedBefore(afterKey->first, afterKey->second, asset.name, asset.id))
                continue;
            page.hasPreviousPage = true;
        }
        if (first && static_cast<int>(page.items.size()) >= *first) {
            more = true;
            break;
        }
        page.items.push_back(asset);
    }
    page.hasNextPage = more;
    if (!page.items.empty()) {
        page.startCursor = QString::fromLatin1(cursorOf(page.items.front()));
        page.endCursor = QString::fromLatin1(cursorOf(page.items.back()));
    }
    return page;
}

std::optional<DemoCatalogue::Asset> DemoCatalogue::asset(const QString& id) const
{
    for (const Asset& asset : assets_)
        if (asset.id == id)
            return asset;
    return std::nullopt;
}

std::vector<DemoCatalogue::Asset> DemoCatalogue::screenCaptureAssets() const
{
    std::vector<Asset> found;
    std::copy_if(assets_.begin(), assets_.end(), std::back_inserter(found),
                 [](const Asset& asset) { return asset.appType == QLatin1String(kScreenCapture); });
    return found;
}

DemoCatalogue::Asset* DemoCatalogue::find(const QString& id)
{
    const auto it = std::find_if(assets_.begin(), assets_.end(), [&id](const Asset& a) { return a.id == id; });
    return it == assets_.end() ? nullptr : &*it;
}

void DemoCatalogue::touch(Asset& asset)
{
    asset.lastUpdated = QDateTime::currentDateTimeUtc();
    const QString teamId = asset.teamId;
    const QString assetId = asset.id;
    Q_EMIT assetChanged(teamId, assetId, QStringLiteral("UPDATE"));
}

bool DemoCatalogue::rename(const QString& id, const QString& name)
{
    Asset* asset = find(id);
    if (!asset || name.trimmed().isEmpty())
        return false;
    asset->name = name.trimmed();
    const Asset renamed = *asset;
    std::sort(assets_.begin(), assets_.end(), [](const Asset& a, const Asset& b) { return orderedBefore(a, b); });
    touch(*find(renamed.id));
    return true;
}

bool DemoCatalogue::setSnapshotDuration(const QString& id, int minutes)
{
    Asset* asset = find(id);
    if (!asset || minutes < 0)
        return false;
    asset->snapshotDuration = minutes;
    touch(*asset);
    return true;
}

bool DemoCatalogue::setSnapshotResolution(const QString& id, const std::optional<QString>& resolution)
{
    Asset* asset = find(id);
    if (!asset)
        return false;
    asset->snapshotResolution = resolution;
    touch(*asset);
    return true;
}

bool DemoCatalogue::remove(const QString& id)
{
    const auto it = std::find_if(assets_.begin(), assets_.end(), [&id](const Asset& a) { return a.id == id; });
    if (it == assets_.end())
        return false;
    const QString teamId = it->teamId;
    assets_.erase(it);
    Q_EMIT assetChanged(teamId, id, QStringLiteral("DELETE"));
    return true;
}

void DemoCatalogue::registerDevice(const QString& teamId, const Json& device)
{
    // Bounded whatever a client sends: the oldest registrations make room.
    if (devices_.size() >= kMaxDevices)
        devices_.erase(devices_.begin());
    devices_.emplace_back(teamId, device);
}

void DemoCatalogue::recordUpload(Upload upload)
{
    ++uploadCount_;
    const QString assetId = upload.assetId;
    auto it = std::find_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.assetId == assetId; });
    if (it == uploads_.end()) {
        upload.count = 1;
        uploads_.push_back(std::move(upload));
    } else {
        upload.count = it->count + 1;
        *it = std::move(upload);
    }
    Q_EMIT uploadReceived(assetId);
}

std::optional<DemoCatalogue::Upload> DemoCatalogue::lastUpload(const QString& assetId) const
{
    for (const Upload& upload : uploads_)
        if (upload.assetId == assetId)
            return upload;
    return std::nullopt;
}

Json DemoCatalogue::assetNode(const Asset& asset)
{
    const auto optionalText = [](const QString& value) -> Json { return value.isEmpty() ? Json() : Json(text(value)); };
    return {
        {"_id", text(asset.id)},
        {"type", "app"},
        {"fileType", nullptr},
        {"appType", text(asset.appType)},
        {"webType", nullptr},
        {"originalFileName", text(asset.name)},
        {"thumbnail", nullptr},
        {"bucket", nullptr},
        {"createdAt", isoTime(asset.createdAt)},
        {"AWSS3ID", nullptr},
        {"status", "active"},
        {"subType", nullptr},
        {"youtubeType", nullptr},
        {"commonType", nullptr},
        {"tags", Json::array()},
        {"lastUpdatedDate", isoTime(asset.lastUpdated)},
        {"teamId", text(asset.teamId)},
        {"path", optionalText(asset.path)},
        {"snapshotDuration", asset.snapshotDuration ? Json(*asset.snapshotDuration) : Json()},
        {"snapshotResolution", asset.snapshotResolution ? Json(text(*asset.snapshotResolution)) : Json()},
    };
}

} // namespace brevalo::demo
