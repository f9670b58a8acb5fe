#pragma once

#include "data/local/local_data_source.h"
#include "data/remote/remote_data_source.h"
#include "data/remote/remote_data_source_graphql.h"
#include "data/repositories/asset_repository.h"

#include <memory>

namespace brevalo {

class Settings;

class AssetRepositoryImpl : public AssetRepository {
public:
    // The selection and the team are `settings`' rows; the token and the user `localDataSource`'s.
    AssetRepositoryImpl(std::shared_ptr<LocalDataSource> localDataSource, std::shared_ptr<Settings> settings,
                        std::shared_ptr<RemoteDataSourceGraphql> graphqlService,
                        std::shared_ptr<RemoteDataSource> httpService);

    rx::Stream<std::optional<AssetCapture>> assetCaptureStream() override;
    QCoro::Task<UploadResponse> uploadCaptureImage(Asset asset, QString filePath) override;
    QCoro::Task<std::optional<Asset>> getAsset(QString assetId) override;
    rx::Stream<std::optional<AssetSubscription>> subscribeAsset(QString assetId) override;
    QCoro::Task<AssetsResult> loadSelectAssets(int pageSize, std::optional<QString> cursor, QueryAsset query) override;

private:
    std::shared_ptr<LocalDataSource> localDataSource_;
    std::shared_ptr<Settings> settings_;
    std::shared_ptr<RemoteDataSourceGraphql> graphqlService_;
    std::shared_ptr<RemoteDataSource> httpService_;
};

} // namespace brevalo
