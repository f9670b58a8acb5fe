#include "data/remote/graphql/graphql_api_service.h"

#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/settings.h"
#include "data/models/graphql_error_extensions.h"
#include "data/remote/graphql/graphql_client.h"
#include "data/remote/graphql/graphql_documents.h"
#include "data/serializers.h"
#include "utils/log_categories.h"
#include "utils/streams/sources.h"

namespace brevalo {
namespace {

// The answer field, which must be there.
const Json& field(const Json& data, const char* name)
{
    if (!data.is_object() || !data.contains(name) || data.at(name).is_null())
        throw DeserializationError("GraphQL answer", name, "missing");
    return data.at(name);
}

QString text(const Json& json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

GraphqlApiService::GraphqlApiService(std::shared_ptr<GraphqlClient> client, std::shared_ptr<Settings> settings)
    : client_(std::move(client)), settings_(std::move(settings))
{}

std::shared_ptr<const RemoteDataSourceException> GraphqlApiService::mappingError(const std::exception_ptr& failure)
{
    const ErrorValue cause = ErrorValue::fromException(failure);
    qCDebug(lcGraphql).noquote() << QStringLiteral("GraphqlApiService::mappingError ") + cause.toText();
    try {
        std::rethrow_exception(failure);
    } catch (const GraphqlOperationException& operation) {
        const GraphqlOperationFailure& details = operation.failure();
        if (details.link && details.link->kind == GraphqlLinkFailure::Kind::Network)
            return std::make_shared<NetworkException>(details.link->message);
        if (!details.errors.empty() && details.errors.front().extensions) {
            // Extensions that do not decode replace the failure being mapped.
            const auto extensions = GraphqlErrorExtensions::fromJson(*details.errors.front().extensions);
            return std::make_shared<GraphqlException>(details.errors.front().message, ErrorValue::of(extensions));
        }
        return std::make_shared<RemoteDataSourceException>(QStringLiteral("Unknown error!!!"));
    } catch (const BrevaloException& error) {
        return std::make_shared<RemoteDataSourceException>(
            error.message().value_or(QStringLiteral("Execute query exception")), cause);
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        return std::make_shared<RemoteDataSourceException>(
            message.isEmpty() ? QStringLiteral("Execute query exception") : message, cause);
    } catch (...) {
        return std::make_shared<RemoteDataSourceException>(QStringLiteral("Execute query exception"), cause);
    }
}

QCoro::Task<Json> GraphqlApiService::run(Kind kind, const char* document, Json variables, QString name)
{
    std::exception_ptr failure;
    try {
        qCDebug(lcGraphql).noquote() << (kind == Kind::Query ? QStringLiteral("GraphqlApiService::run query ")
                                                             : QStringLiteral("GraphqlApiService::run mutation ")) +
                                            name + u' ' + text(variables);
        const GraphqlDocument parsed{QString::fromUtf8(document)};
        auto pending = kind == Kind::Query ? client_->query(parsed, std::move(variables))
                                           : client_->mutate(parsed, std::move(variables));
        const GraphqlResult result = co_await pending;
        if (result.failure)
            throw GraphqlOperationException(*result.failure);
        co_return result.data;
    } catch (...) {
        failure = std::current_exception();
    }
    mappingError(failure)->raise();
}

Json GraphqlApiService::withTeam(const Settings& settings, Json variables)
{
    const std::optional<Team>& team = settings.team.value();
    if (!team)
        mappingError(std::make_exception_ptr(BrevaloException(QStringLiteral("Team is empty!"))))->raise();
    // "nTeamId" always comes last.
    variables["nTeamId"] = team->id().toStdString();
    return variables;
}

QCoro::Task<Json> GraphqlApiService::runInTeam(Kind kind, const char* document, Json variables, QString name)
{
    Json scoped = withTeam(*settings_, std::move(variables));
    auto operation = run(kind, document, std::move(scoped), std::move(name));
    co_return co_await operation;
}

QCoro::Task<Profile> GraphqlApiService::getProfile()
{
    auto operation = run(Kind::Query, GraphqlDocuments::readProfile, Json::object(), QStringLiteral("readProfile"));
    const Json data = co_await operation;
    co_return Profile::fromJson(field(data, "me"));
}

QCoro::Task<bool> GraphqlApiService::saveAccessDevice(DeviceInfo device)
{
    Json variables = Json::object();
    variables["nPayload"] = device.toJson();
    auto operation = runInTeam(Kind::Mutation, GraphqlDocuments::saveAccessDevice, std::move(variables),
                               QStringLiteral("saveAccessDevice"));
    const Json data = co_await operation;
    co_return record::decodeJson<bool>(field(data, "saveAccessDevice"));
}

QCoro::Task<AssetsResult> GraphqlApiService::getAssets(int first, std::optional<QString> after, QueryAsset query)
{
    Json variables = Json::object();
    variables["nAfter"] = after.value_or(QString()).toStdString();
    variables["nFirst"] = first;
    variables["nQuery"] = query.toJson();
    variables["nSort"] = {{"originalFileName", "ASC"}};
    auto operation =
        runInTeam(Kind::Query, GraphqlDocuments::readAssets.data(), std::move(variables), QStringLiteral("readAssets"));
    const Json data = co_await operation;
    co_return AssetsResult::fromJson(field(field(data, "assets"), "page"));
}

QCoro::Task<std::optional<Asset>> GraphqlApiService::getAsset(QString id)
{
    Json variables = Json::object();
    variables["nQuery"] = QueryAsset::create([&](QueryAsset::Builder& b) { b.id = id; }).toJson();
    auto operation =
        runInTeam(Kind::Query, GraphqlDocuments::readAsset.data(), std::move(variables), QStringLiteral("readAsset"));
    const Json data = co_await operation;
    const AssetsResult page = AssetsResult::fromJson(field(field(data, "assets"), "page"));
    if (page.length() == 0)
        co_return std::nullopt;
    co_return page.items()->front();
}

rx::Stream<SubscriptionResponse> GraphqlApiService::subscribeAsset(QString id)
{
    const auto client = client_;
    const auto settings = settings_;
    return rx::Stream<SubscriptionResponse>([client, settings, id](const rx::Sink<SubscriptionResponse>& sink) {
        Json variables = Json::object();
        variables["nId"] = id.toStdString();
        variables["nType"] = "ASSET";
        try {
            variables = withTeam(*settings, std::move(variables));
        } catch (...) {
            // Without a chosen team the stream fails and ends.
            sink.error(std::current_exception());
            sink.done();
            return;
        }
        qCDebug(lcGraphql).noquote() << QStringLiteral("GraphqlApiService::subscribeAsset ") + text(variables);
        sink.add(
            client->subscribe(GraphqlDocument(QString::fromUtf8(GraphqlDocuments::subscription)), std::move(variables))
                .listen(
                    [sink](const GraphqlResult& result) {
                        qCDebug(lcGraphql).noquote()
                            << QStringLiteral("GraphqlApiService::subscribeAsset ") + result.toText();
                        if (result.failure) {
                            qCDebug(lcGraphql).noquote() << QStringLiteral("GraphqlApiService::subscribeAsset error ") +
                                                                result.failure->toText();
                            sink.error(std::make_exception_ptr(GraphqlOperationException(*result.failure)));
                            return;
                        }
                        try {
                            sink.next(SubscriptionResponse::fromJson(field(result.data, "subscribe")));
                        } catch (...) {
                            sink.error(std::current_exception());
                        }
                    },
                    [sink](const rx::Error& error) { sink.error(error); }, [sink] { sink.done(); }));
    });
}

QCoro::Task<UploadOptions> GraphqlApiService::getUploadOptions(QString assetId)
{
    Json variables = Json::object();
    variables["nPayload"] = {{"assetId", assetId.toStdString()}};
    auto operation = run(Kind::Query, GraphqlDocuments::readUploadOptions, std::move(variables),
                         QStringLiteral("readUploadOptions"));
    const Json data = co_await operation;
    co_return UploadOptions::fromJson(field(data, "getFileUploadScreenCaptureOptions"));
}

} // namespace brevalo
