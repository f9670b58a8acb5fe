#include "graphql_desk.h"

#include "demo_catalogue.h"
#include "oauth_desk.h"
#include "upload_signer.h"

#include <QHttpServerRequest>
#include <QRegularExpression>

namespace brevalo::demo {

namespace {

using Json = nlohmann::ordered_json;

QString textOf(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_string()
               ? QString::fromStdString(object[key].get<std::string>())
               : QString();
}

Json pageJson(const DemoCatalogue::Page& page, bool withPageInfo)
{
    Json edges = Json::array();
    for (const DemoCatalogue::Asset& asset : page.items)
        edges.push_back({{"node", DemoCatalogue::assetNode(asset)}});
    Json result = {{"edges", std::move(edges)}};
    if (withPageInfo)
        result["pageInfo"] = {
            {"endCursor", page.endCursor.isEmpty() ? Json() : Json(page.endCursor.toStdString())},
            {"hasNextPage", page.hasNextPage},
            {"hasPreviousPage", page.hasPreviousPage},
            {"startCursor", page.startCursor.isEmpty() ? Json() : Json(page.startCursor.toStdString())},
        };
    return {{"page", std::move(result)}};
}

} // namespace

GraphqlDesk::GraphqlDesk(DemoCatalogue& catalogue, const OAuthDesk& oauth, const UploadSigner& signer)
    : catalogue_(catalogue), oauth_(oauth), signer_(signer)
{}

std::optional<std::pair<QString, QString>> GraphqlDesk::operationOf(const QString& document)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(query|mutation|subscription)\s+(\w+))"));
    const QRegularExpressionMatch match = pattern.match(document);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair{match.captured(1), match.captured(2)};
}

Json GraphqlDesk::errorAnswer(const QString& message, const char* code)
{
    return {{"errors", Json::array({{{"message", message.toStdString()}, {"extensions", {{"code", code}}}}})},
            {"data", nullptr}};
}

HttpReply GraphqlDesk::handle(const QHttpServerRequest& request)
{
    if (request.method() != QHttpServerRequest::Method::Post)
        return HttpReply::json(405, errorAnswer(QStringLiteral("GraphQL is served over POST"), "METHOD_NOT_ALLOWED"));
    if (!request.value("Content-Type").toLower().startsWith("application/json"))
        return HttpReply::json(415,
                               errorAnswer(QStringLiteral("The body must be application/json"), "BAD_CONTENT_TYPE"));
    if (!oauth_.authorizes(request.value("Authorization")))
        return HttpReply::json(401, errorAnswer(QStringLiteral("Not authenticated"), "UNAUTHENTICATED"));

    const QByteArray body = request.body();
    const Json json = parseRequestJson(body);
    if (!json.is_object() || !json.contains("query") || !json["query"].is_string())
        return HttpReply::json(400, errorAnswer(QStringLiteral("The body is not a GraphQL request"), "BAD_REQUEST"));
    const Json variables =
        json.contains("variables") && json["variables"].is_object() ? json["variables"] : Json::object();
    const auto operation = operationOf(QString::fromStdString(json["query"].get<std::string>()));
    if (!operation || operation->first == QLatin1String("subscription"))
        return HttpReply::json(400, errorAnswer(QStringLiteral("Unknown operation"), "GRAPHQL_VALIDATION_FAILED"));
    return HttpReply::json(200, answer(operation->second, variables));
}

std::optional<QString> GraphqlDesk::teamOf(const Json& variables) const
{
    const QString teamId = textOf(variables, "nTeamId");
    if (!catalogue_.isTeamOfUser(teamId))
        return std::nullopt;
    return teamId;
}

Json GraphqlDesk::answer(const QString& operation, const Json& variables)
{
    if (operation == QLatin1String("ReadProfile"))
        return {{"data", {{"me", catalogue_.profile()}}}};

    if (operation == QLatin1String("ReadUploadOptions")) {
        const QString assetId = textOf(variables.value("nPayload", Json::object()), "assetId");
        if (!catalogue_.asset(assetId))
            return errorAnswer(QStringLiteral("Asset not found"), "NOT_FOUND");
        return {{"data", {{"getFileUploadScreenCaptureOptions", signer_.optionsFor(assetId)}}}};
    }

    const auto team = teamOf(variables);
    if (!team)
        return errorAnswer(QStringLiteral("You are not a member of this team"), "FORBIDDEN");

    if (operation == QLatin1String("ReadAssets") || operation == QLatin1String("ReadAsset")) {
        const bool paged = operation == QLatin1String("ReadAssets");
        std::optional<int> first;
        if (paged) {
            if (!variables.contains("nFirst") || !variables["nFirst"].is_number_integer() ||
                variables["nFirst"].get<int>() < 1 || variables["nFirst"].get<int>() > 100)
                return errorAnswer(QStringLiteral("nFirst must be between 1 and 100"), "BAD_USER_INPUT");
            first = variables["nFirst"].get<int>();
        }
        const auto page = catalogue_.assets(*team, variables.value("nQuery", Json::object()), first,
                                            paged ? textOf(variables, "nAfter") : QString());
        if (!page)
            return errorAnswer(QStringLiteral("Invalid cursor"), "BAD_USER_INPUT");
        if (paged && !textOf(variables, "nAfter").isEmpty())
            ++laterPages_;
        return {{"data", {{"assets", pageJson(*page, paged)}}}};
    }

    if (operation == QLatin1String("SaveAccessDevice")) {
        if (!variables.contains("nPayload") || !variables["nPayload"].is_object())
            return errorAnswer(QStringLiteral("nPayload must be an object"), "BAD_USER_INPUT");
        catalogue_.registerDevice(*team, variables["nPayload"]);
        return {{"data", {{"saveAccessDevice", true}}}};
    }

    return errorAnswer(QStringLiteral("Unknown operation %1").arg(operation), "GRAPHQL_VALIDATION_FAILED");
}

} // namespace brevalo::demo
