#include "domain/load_select_asset_list_use_case.h"

#include "data/exceptions/exceptions.h"
#include "utils/streams/sources.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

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
    // Awaited tasks and futures are kept out of the co_await expressions: g++ 12 may destroy temporaries
    // there twice.
    std::exception_ptr failure;
    std::optional<AssetsResult> page;
    try {
        auto loading =
            repository->loadSelectAssets(LoadSelectAssetListUseCase::pageSize, key.startCursor().value_or(QString()),
                                         LoadSelectAssetListUseCase::queryFor(key));
        page = co_await loading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!page)
        co_return working.copyWithError(mapErrorPaging(failure));
    // Appending a page copies every asset loaded before it: on a team of thousands that would hold the UI
    // thread for milliseconds at every page, so the copy is made on the thread pool (the records share
    // their texts, whose counts are atomic).
    QFuture<SelectAssetListingResult> merging =
        QtConcurrent::run([working = std::move(working), page = std::move(*page), key] {
            return working.copyWithAssetsResult(page, SelectAssetNextPage::fromAssetsResult(page, key.search()));
        });
    const SelectAssetListingResult merged = co_await merging;
    co_return merged;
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
