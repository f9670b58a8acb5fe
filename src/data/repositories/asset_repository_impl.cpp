#include "data/repositories/asset_repository_impl.h"

#include "data/local/settings.h"
#include "utils/log_categories.h"
#include "utils/streams/sources.h"

#include <QFileInfo>

namespace brevalo {

AssetRepositoryImpl::AssetRepositoryImpl(std::shared_ptr<LocalDataSource> localDataSource,
                                         std::shared_ptr<Settings> settings,
                                         std::shared_ptr<RemoteDataSourceGraphql> graphqlService,
                                         std::shared_ptr<RemoteDataSource> httpService)
    : localDataSource_(std::move(localDataSource)), settings_(std::move(settings)),
      graphqlService_(std::move(graphqlService)), httpService_(std::move(httpService))
{}

rx::Stream<std::optional<AssetCapture>> AssetRepositoryImpl::assetCaptureStream()
{
    const auto settings = settings_;
    const auto graphql = graphqlService_;
    // The stored asset gets the service's current settings before anyone sees it. Any failure leaves
    // the stored selection as it is: the service may be unreachable at start. (A lambda coroutine: its
    // captures live in the stream's task factory for the task's whole run.)
    auto refresh = [settings, graphql]() -> QCoro::Task<bool> {
        const auto idOf = [](const std::optional<AssetCapture>& selection) {
            return selection && selection->asset() ? selection->asset()->id() : std::nullopt;
        };
        try {
            const std::optional<QString> id = idOf(settings->selection.value());
            if (id) {
                auto fetching = graphql->getAsset(*id);
                const std::optional<Asset> fresh = co_await fetching;
                // Another asset chosen meanwhile stays.
                if (idOf(settings->selection.value()) == id)
                    settings->selection.set(settings->selection.value()->copyWith(fresh));
            }
        } catch (const std::exception& error) {
            qCDebug(lcDomain) << "the selection was not refreshed:" << error.what();
        }
        co_return true;
    };
    return rx::fromTask<bool>(refresh).switchMap([settings](bool) { return settings->selection.stream(); });
}

QCoro::Task<UploadResponse> AssetRepositoryImpl::uploadCaptureImage(Asset asset, QString filePath)
{
    auto signing = graphqlService_->getUploadOptions(asset.id().value_or(QString()));
    const UploadOptions options = co_await signing;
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
                             settings_->team.valueStream())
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
