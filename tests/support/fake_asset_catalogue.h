#pragma once

#include "data/models/record/json.h"
#include "support/fake_http_server.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brevalo::test {

// A team's assets as the GraphQL endpoint pages them: answers the list query from its variables (filter
// by kind and by a case-insensitive name part, sorted by name, "nFirst" after the opaque cursor "nAfter")
// and keeps the variables of every request.
class FakeAssetCatalogue {
public:
    std::vector<Json> assets;
    // The variables of each list request, in order, and the end cursor of each page given.
    std::vector<Json> requests;
    std::vector<std::string> endCursors;
    // A reply of its own for a request (1 for the first), instead of the page.
    std::function<std::optional<FakeHttpServer::Reply>(int request, const Json& variables)> fault;

    // count screen-capture apps named "Asset 0001" ... (and a few other kinds, which are never listed).
    static FakeAssetCatalogue numbered(int count, const QString& prefix = QStringLiteral("Asset "))
    {
        FakeAssetCatalogue catalogue;
        for (int i = 1; i <= count; ++i)
            catalogue.add(prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        catalogue.add(QStringLiteral("A video"), "video");
        catalogue.add(QStringLiteral("A web page"), "webApp");
        return catalogue;
    }

    void add(const QString& name, const char* appType = "screenCaptureApp", const QString& path = QString())
    {
        Json node = Json::object();
        node["_id"] = "id-" + std::to_string(assets.size() + 1);
        node["appType"] = appType;
        node["originalFileName"] = name.toStdString();
        if (!path.isEmpty())
            node["path"] = path.toStdString();
        node["snapshotDuration"] = 1;
        node["snapshotResolution"] = "720p";
        assets.push_back(std::move(node));
    }

    static bool isListRequest(const QByteArray& body) { return body.contains("ReadAssets("); }

    FakeHttpServer::Reply answer(const QByteArray& body)
    {
        const Json variables = Json::parse(body.toStdString()).value("variables", Json::object());
        requests.push_back(variables);
        if (fault)
            if (auto reply = fault(int(requests.size()), variables))
                return *reply;

        const Json query = variables.value("nQuery", Json::object());
        const QString part = QString::fromStdString(query.value("originalFileName_contains", std::string()));
        const std::string kind = query.value("appType", std::string());
        std::vector<const Json*> listed;
        for (const Json& node : assets)
            if ((kind.empty() || node.value("appType", std::string()) == kind) &&
                QString::fromStdString(node.value("originalFileName", std::string()))
                    .contains(part, Qt::CaseInsensitive))
                listed.push_back(&node);
        std::stable_sort(listed.begin(), listed.end(), [](const Json* a, const Json* b) {
            return a->value("originalFileName", std::string()) < b->value("originalFileName", std::string());
        });

        const std::size_t first = offsetOf(variables.value("nAfter", std::string()));
        const std::size_t count = std::size_t(std::max(0, variables.value("nFirst", 0)));
        Json edges = Json::array();
        std::size_t end = std::min(listed.size(), first + count);
        for (std::size_t i = std::min(first, end); i < end; ++i)
            edges.push_back(Json{{"node", *listed[i]}, {"cursor", cursorOf(i + 1)}});
        Json pageInfo = {{"endCursor", end > first ? cursorOf(end) : std::string()},
                         {"hasNextPage", end < listed.size()},
                         {"hasPreviousPage", first > 0},
                         {"startCursor", cursorOf(first)}};
        endCursors.push_back(pageInfo["endCursor"].get<std::string>());
        const Json answer = {{"data", {{"assets", {{"page", {{"edges", edges}, {"pageInfo", pageInfo}}}}}}}};
        return FakeHttpServer::Reply::json(200, QByteArray::fromStdString(answer.dump()));
    }

    // The search text and the cursor of a request.
    static QString searchOf(const Json& variables)
    {
        return QString::fromStdString(
            variables.value("nQuery", Json::object()).value("originalFileName_contains", std::string("<absent>")));
    }
    static std::string cursorOf(const Json& variables) { return variables.value("nAfter", std::string()); }

private:
    // Opaque to the client: the position after the page, encoded.
    static std::string cursorOf(std::size_t offset)
    {
        return QByteArray("offset:" + QByteArray::number(qulonglong(offset))).toBase64().toStdString();
    }
    static std::size_t offsetOf(const std::string& cursor)
    {
        const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(cursor));
        return decoded.startsWith("offset:") ? decoded.mid(7).toULongLong() : 0;
    }
};

} // namespace brevalo::test
