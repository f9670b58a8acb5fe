#include "data/repositories/asset_repository_impl.h"

#include "utils/log_categories.h"
#include "utils/streams/sources.h"

#include <QFileInfo>

namespace brevalo {

AssetRepositoryImpl::AssetRepositoryImpl(std::shared_ptr<LocalDataSource> localDataSource,
                                         std::shared_ptr<RemoteDataSourceGraphql> graphqlService,
                                         std::shared_ptr<RemoteDataSource> httpService)
    : localDataSource_(std::move(localDataSource)), graphqlService_(std::move(graphqlService)),
      httpService_(std::move(httpService))
{}

QCoro::Task<> AssetRepositoryImpl::saveAssetCapture(std::optional<AssetCapture> capture)
{
    qCDebug(lcDomain).noquote() << "AssetRepositoryImpl::saveAssetCapture"
                                << (capture ? capture->toText() : QStringLiteral("null"));
    auto saving = localDataSource_->saveAssetCapture(capture);
    co_await saving;
}

QCoro::Task<std::optional<AssetCapture>> AssetRepositoryImpl::assetCapture()
{
    return localDataSource_->assetCapture();
}

rx::Stream<std::optional<AssetCapture>> AssetRepositoryImpl::assetCaptureStream()
{
    const auto local = localDataSource_;
    const auto graphql = graphqlService_;
    // The stored asset gets the service's current settings before anyone sees it. Any failure leaves
    // the stored selection as it is: the service may be unreachable at start. (A lambda coroutine: its
    // captures live in the stream's task factory for the task's whole run.)
    auto refresh = [local, graphql]() -> QCoro::Task<bool> {
        try {
            auto reading = local->assetCapture();
            const std::optional<AssetCapture> stored = co_await reading;
            if (stored && stored->asset()) {
                const QString id = stored->asset()->id().value_or(QString());
                auto fetching = graphql->getAsset(id);
                const std::optional<Asset> fresh = co_await fetching;
                auto saving = local->saveAssetCapture(stored->copyWith(fresh));
                co_await saving;
            }
        } catch (const std::exception& error) {
            qCDebug(lcDomain) << "the selection was not refreshed:" << error.what();
        }
        co_return true;
    };
    return rx::fromTask<bool>(refresh).switchMap([local](bool) { return local->assetCaptureStream(); });
}

QCoro::Task<UploadResponse> AssetRepositoryImpl::uploadCaptureImage(Asset asset, QString filePath)
{
    auto signing = graphqlService_->getUploadOptions(asset.id().value_or(QString()));
    const Json options = co_await signing;
    const QString fileName = QFileInfo(filePath).fileName();
    auto uploading = httpService_->uploadFile(filePath, fileName, options);
    co_return co_await uploading;
}

QCoro::Task<std::optional<Asset>> AssetRepositoryImpl::getAsset(QString assetId)
{
    return graphqlService_->getAsset(std::move(assetId));
}

rx::Stream<std::optional<AssetSubscription>> AssetRepositoryImpl::subscribeAsset(QString assetId)
{
    const auto graphql = graphqlService_;
    return rx::combineLatest(localDataSource_->tokenStream().distinct(), localDataSource_->userInfoStream().distinct(),
                             localDataSource_->teamStream().distinct())
        .map([](const auto& latest) {
            const auto& [token, userInfo, team] = latest;
            return token.has_value() && userInfo.has_value() && team.has_value();
        })
        .where([](bool ready) { return ready; })
        .switchMap([graphql, assetId](bool) { return graphql->subscribeAsset(assetId); })
        .switchMap([graphql](const SubscriptionResponse& response) -> rx::Stream<std::optional<AssetSubscription>> {
            const QString mutation = response.mutation().value_or(QString());
            if (mutation == QStringLiteral("DELETE"))
                return rx::just<std::optional<AssetSubscription>>(AssetSubscription::deleted());
            if (mutation == QStringLiteral("UPDATE")) {
                const QString id = response.id().value_or(QString());
                return rx::fromTask<std::optional<AssetSubscription>>(
                    [graphql, id]() -> QCoro::Task<std::optional<AssetSubscription>> {
                        auto reading = graphql->getAsset(id);
                        std::optional<Asset> asset = co_await reading;
                        co_return AssetSubscription::updated(std::move(asset));
                    });
            }
            return rx::just<std::optional<AssetSubscription>>(std::nullopt);
        });
}

QCoro::Task<AssetsResult> AssetRepositoryImpl::loadSelectAssets(int pageSize, std::optional<QString> cursor,
                                                                QueryAsset query)
{
    return graphqlService_->getAssets(pageSize, std::move(cursor), std::move(query));
}

} // namespace brevalo
