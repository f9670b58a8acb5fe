#pragma once

#include "data/models/asset_capture.h"
#include "data/models/asset_subscription.h"
#include "data/models/assets_result.h"
#include "data/models/query_asset.h"
#include "data/models/upload_response.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The service's assets: the chosen one kept up to date, the listing, and the upload of captures.
class AssetRepository {
public:
    virtual ~AssetRepository() = default;

    // The stored selection (a setting) refreshed from the service first (silently skipped when that fails), then every
    // write and removal, equal values included.
    virtual rx::Stream<std::optional<AssetCapture>> assetCaptureStream() = 0;
    virtual QCoro::Task<UploadResponse> uploadCaptureImage(Asset asset, QString filePath) = 0;
    virtual QCoro::Task<std::optional<Asset>> getAsset(QString assetId) = 0;
    // Live changes of the asset while a user with a token and a team is known; an absent value for a
    // change that is neither an update nor a deletion.
    virtual rx::Stream<std::optional<AssetSubscription>> subscribeAsset(QString assetId) = 0;
    virtual QCoro::Task<AssetsResult> loadSelectAssets(int pageSize, std::optional<QString> cursor,
                                                       QueryAsset query) = 0;
};

} // namespace brevalo
