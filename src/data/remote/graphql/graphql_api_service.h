#pragma once

#include "data/remote/remote_data_source_graphql.h"

#include <memory>

namespace brevalo {

class GraphqlClient;
class Settings;
class RemoteDataSourceException;

// The service's GraphQL operations on the GraphQL client; team-scoped ones carry the chosen team's id
// as "nTeamId".
class GraphqlApiService : public RemoteDataSourceGraphql {
public:
    // The chosen team (a setting) scopes the team's operations.
    GraphqlApiService(std::shared_ptr<GraphqlClient> client, std::shared_ptr<Settings> settings);

    QCoro::Task<Profile> getProfile() override;
    QCoro::Task<bool> saveAccessDevice(DeviceInfo device) override;
    QCoro::Task<AssetsResult> getAssets(int first, std::optional<QString> after, QueryAsset query) override;
    QCoro::Task<std::optional<Asset>> getAsset(QString id) override;
    rx::Stream<SubscriptionResponse> subscribeAsset(QString id) override;
    QCoro::Task<UploadOptions> getUploadOptions(QString assetId) override;

    // Any failure of running an operation as one of the remote family.
    static std::shared_ptr<const RemoteDataSourceException> mappingError(const std::exception_ptr& failure);

private:
    enum class Kind { Query, Mutation };
    // The answer's data; raises the mapped failure.
    QCoro::Task<Json> run(Kind kind, const char* document, Json variables, QString name);
    QCoro::Task<Json> runInTeam(Kind kind, const char* document, Json variables, QString name);
    // The variables scoped by the chosen team; without one, throws the mapped failure.
    static Json withTeam(const Settings& settings, Json variables);

    std::shared_ptr<GraphqlClient> client_;
    std::shared_ptr<Settings> settings_;
};

} // namespace brevalo
