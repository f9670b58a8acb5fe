#pragma once

#include "data/local/local_data_source.h"
#include "data/remote/remote_data_source.h"
#include "data/remote/remote_data_source_graphql.h"
#include "data/repositories/asset_repository.h"

#include <memory>

namespace brevalo {

class AssetRepositoryImpl : public AssetRepository {
public:
    AssetRepositoryImpl(std::shared_ptr<LocalDataSource> localDataSource,
                        std::shared_ptr<RemoteDataSourceGraphql> graphqlService,
                        std::shared_ptr<RemoteDataSource> httpService);

    QCoro::Task<> saveAssetCapture(std::optional<AssetCapture> capture) override;
    QCoro::Task<std::optional<AssetCapture>> assetCapture() override;
    rx::Stream<std::optional<AssetCapture>> assetCaptureStream() override;
    QCoro::Task<UploadResponse> uploadCaptureImage(Asset asset, QString filePath) override;
    QCoro::Task<std::optional<Asset>> getAsset(QString assetId) override;
    rx::Stream<std::optional<AssetSubscription>> subscribeAsset(QString assetId) override;
    QCoro::Task<AssetsResult> loadSelectAssets(int pageSize, std::optional<QString> cursor, QueryAsset query) override;

private:
    std::shared_ptr<LocalDataSource> localDataSource_;
    std::shared_ptr<RemoteDataSourceGraphql> graphqlService_;
    std::shared_ptr<RemoteDataSource> httpService_;
};

} // namespace brevalo
