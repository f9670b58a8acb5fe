#include "domain/load_select_asset_list_use_case.h"

#include "data/exceptions/exceptions.h"
#include "utils/streams/sources.h"

namespace brevalo {

namespace {

// A failure of ours or of a library passes as it is; anything else thrown becomes a plain failure.
ErrorValue mapErrorPaging(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
        return ErrorValue::fromException(error);
    } catch (...) {
        return ErrorValue::of(BrevaloException(QStringLiteral("Unknown exception")));
    }
}

QCoro::Task<SelectAssetListingResult> loadPage(std::shared_ptr<AssetRepository> repository,
                                               SelectAssetListingResult working, SelectAssetNextPage key)
{
    std::exception_ptr failure;
    try {
        const AssetsResult page = co_await repository->loadSelectAssets(LoadSelectAssetListUseCase::pageSize,
                                                                        key.startCursor().value_or(QString()),
                                                                        LoadSelectAssetListUseCase::queryFor(key));
        co_return working.copyWithAssetsResult(page, SelectAssetNextPage::fromAssetsResult(page, key.search()));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return working.copyWithError(mapErrorPaging(failure));
}

} // namespace

LoadSelectAssetListUseCase::LoadSelectAssetListUseCase(std::shared_ptr<AssetRepository> repository)
    : repository_(std::move(repository))
{}

QueryAsset LoadSelectAssetListUseCase::queryFor(const SelectAssetNextPage& key)
{
    return QueryAsset::create([&](QueryAsset::Builder& b) {
        b.nameContains = key.search().value_or(QString());
        b.appType = QString::fromLatin1(screenCaptureAppType);
    });
}

rx::Stream<SelectAssetListingResult>
LoadSelectAssetListUseCase::call(const std::optional<SelectAssetNextPage>& key) const
{
    if (!key) {
        if (!state_->last)
            return rx::empty<SelectAssetListingResult>();
        return rx::just(*state_->last);
    }
    // The working result is taken when the request starts, so that a continuation builds on the pages
    // delivered up to then.
    return rx::Stream<SelectAssetListingResult>(
        [repository = repository_, state = state_, key = *key](const rx::Sink<SelectAssetListingResult>& sink) {
            SelectAssetListingResult working =
                key.isFirstPage() || !state->last ? SelectAssetListingResult::defaultCreate(key) : *state->last;
            // Only a delivered result is remembered: the answer of a request whose listener has gone is
            // dropped.
            sink.add(rx::fromTask<SelectAssetListingResult>(
                         [repository, working, key] { return loadPage(repository, working, key); })
                         .listen(
                             [state, sink](const SelectAssetListingResult& result) {
                                 state->last = result;
                                 sink.next(result);
                             },
                             [sink](const rx::Error& error) { sink.error(error); }, [sink] { sink.done(); }));
        });
}

} // namespace brevalo
