#pragma once

#include "data/models/asset.h"
#include "data/models/assets_result.h"
#include "data/models/device_info.h"
#include "data/models/profile.h"
#include "data/models/query_asset.h"
#include "data/models/subscription_response.h"
#include "data/models/upload_options.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The service's GraphQL operations. Failures of running an operation leave as the remote family; an
// answer field that is missing or does not decode leaves as that decoding failure.
class RemoteDataSourceGraphql {
public:
    virtual ~RemoteDataSourceGraphql() = default;

    virtual QCoro::Task<Profile> getProfile() = 0;
    virtual QCoro::Task<bool> saveAccessDevice(DeviceInfo device) = 0;
    // after: the cursor to continue after; none for the first page.
    virtual QCoro::Task<AssetsResult> getAssets(int first, std::optional<QString> after, QueryAsset query) = 0;
    virtual QCoro::Task<std::optional<Asset>> getAsset(QString id) = 0;
    // Change notices of one asset. A failure event is an error event; the stream goes on.
    virtual rx::Stream<SubscriptionResponse> subscribeAsset(QString id) = 0;
    // The signed upload options for one asset, passed on to the upload uninterpreted.
    virtual QCoro::Task<UploadOptions> getUploadOptions(QString assetId) = 0;
};

} // namespace brevalo
