#include "ui/home/home_bloc.h"

#include "domain/capture_access_allowed_use_case.h"
#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_asset_selected_stream_use_case.h"
#include "domain/get_team_stream_use_case.h"
#include "domain/interval_capture_screen_use_case.h"
#include "domain/load_user_info_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/request_capture_access_use_case.h"
#include "domain/save_team_use_case.h"
#include "domain/save_theme_mode_use_case.h"
#include "domain/subscribe_asset_use_case.h"
#include "utils/log_categories.h"
#include "utils/secret_masker.h"
#include "utils/streams/sources.h"

#include <cstdio>

namespace brevalo {
namespace {

UserState resultToUserState(const Result<UserInfo>& result)
{
    if (const auto* success = result.success(); success && success->result())
        return UserLoaded{*success->result()};
    if (const auto* failure = result.failure())
        return UserError{failure->error()};
    return UserError{ErrorValue::of(QStringLiteral("No user information"))};
}

LogoutResult resultToLogoutMessage(const Result<VoidParams>& result)
{
    if (result.isSuccess())
        return LogoutSuccess{};
    return LogoutError{result.failure()->message(), result.failure()->error()};
}

// The capture schedule's lines go to standard output, as the capture folder's listing does.
void print(const QString& line)
{
    writeMaskedLine(stdout, line);
}

QString errorText(const rx::Error& error)
{
    return ErrorValue::fromException(error).toText();
}

// What one selection starts: the schedule for its asset, or nothing (no asset, paused, or no selection).
struct Schedule {
    std::optional<rx::Stream<std::optional<Screenshot>>> captures;
};

} // namespace

HomeBloc::HomeBloc(std::shared_ptr<LogoutUseCase> logout, std::shared_ptr<LoadUserInfoUseCase> loadUserInfo,
                   std::shared_ptr<SaveThemeModeUseCase> saveThemeMode,
                   std::shared_ptr<GetTeamStreamUseCase> getTeamStream, std::shared_ptr<SaveTeamUseCase> saveTeam,
                   std::shared_ptr<GetAppOptionsStreamUseCase> getAppOptionsStream,
                   std::shared_ptr<CaptureAccessAllowedUseCase> captureAccessAllowed,
                   std::shared_ptr<IntervalCaptureScreenUseCase> intervalCaptureScreen,
                   std::shared_ptr<RequestCaptureAccessUseCase> requestCaptureAccess,
                   std::shared_ptr<SubscribeAssetUseCase> subscribeAsset,
                   std::shared_ptr<GetAssetCaptureStreamUseCase> getAssetCaptureStream,
                   std::shared_ptr<SaveAssetCaptureUseCase> saveAssetCapture, rx::Scheduler& scheduler)
    : captureAccessAllowed_(std::move(captureAccessAllowed)), intervalCaptureScreen_(std::move(intervalCaptureScreen)),
      // H. Sign-out: a second press while one runs is ignored.
      message_(logout_.stream()
                   .exhaustMap([logout](bool) { return logout->call(voidParams); })
                   .map(&resultToLogoutMessage)
                   .share()),
      team_(getTeamStream->call()), appOptions_(getAppOptionsStream->call()),
      // C. The selection, once the capture is allowed: refreshed from the service, then every write.
      assetCapture_(captureAccessAllowedStream()
                        .where([](bool allowed) { return allowed; })
                        .switchMap([getAssetCaptureStream](bool) { return getAssetCaptureStream->call(); })
                        .share()),
      assetSelected_(assetCapture_
                         .map([](const std::optional<AssetCapture>& capture) {
                             qCDebug(lcUi).noquote()
                                 << "HomeBloc::assetCapture" << (capture ? capture->toText() : QStringLiteral("null"));
                             return capture ? capture->asset() : std::nullopt;
                         })
                         .distinct()
                         .share())
{
    // A. The user information: the trigger starts with a value, so the first load starts now.
    subscriptions_ +=
        loadTrigger_.stream()
            .exhaustMap([this, loadUserInfo](bool) {
                const rx::Stream<Result<UserInfo>> loading = loadUserInfo->call(voidParams);
                return rx::Stream<Result<UserInfo>>([this, loading](const rx::Sink<Result<UserInfo>>& sink) {
                    userState_.add(UserLoading{});
                    sink.add(loading.pipeTo(sink));
                });
            })
            .listen([this](const Result<UserInfo>& result) { userState_.add(resultToUserState(result)); });

    // E. The capture schedule: each selection that stays for a second restarts it. A selection whose
    // schedule cannot start is reported and leaves the running one alone.
    const auto interval = intervalCaptureScreen_;
    subscriptions_ +=
        assetCapture_.debounce(selectionDebounceMs, scheduler)
            .map([interval](const std::optional<AssetCapture>& capture) {
                Schedule schedule;
                if (!capture || !capture->asset() || capture->pause()) {
                    schedule.captures = rx::just<std::optional<Screenshot>>(std::nullopt);
                    return schedule;
                }
                try {
                    schedule.captures = interval->call(*capture->asset()).map([](const Screenshot& screenshot) {
                        return std::optional<Screenshot>(screenshot);
                    });
                } catch (const std::exception& error) {
                    print(QStringLiteral("HomeBloc::captureScreenSubscription error ") +
                          QString::fromUtf8(error.what()));
                }
                return schedule;
            })
            .where([](const Schedule& schedule) { return schedule.captures.has_value(); })
            .switchMap([](const Schedule& schedule) { return *schedule.captures; })
            .listen(
                [this](const std::optional<Screenshot>& screenshot) {
                    print(QStringLiteral("HomeBloc::captureScreenSubscription listen ") +
                          (screenshot ? screenshot->toText() : QStringLiteral("null")));
                    if (screenshot)
                        currentCaptureImage_.add(screenshot);
                },
                [](const rx::Error& error) {
                    print(QStringLiteral("HomeBloc::captureScreenSubscription error ") + errorText(error));
                });

    // F. Live changes of the selected asset, followed once per asset id.
    subscriptions_ += assetSelected_
                          .distinct([](const std::optional<Asset>& a, const std::optional<Asset>& b) {
                              return a.has_value() == b.has_value() && (!a || a->id() == b->id());
                          })
                          .switchMap([subscribeAsset](const std::optional<Asset>& asset) {
                              if (!asset)
                                  return rx::just<std::optional<AssetSubscription>>(std::nullopt);
                              return subscribeAsset->call(asset->id().value_or(QString()));
                          })
                          .listen([this](const std::optional<AssetSubscription>& change) {
                              if (!change)
                                  return;
                              if (change->isDeleted()) {
                                  qCDebug(lcUi) << "HomeBloc::assetSubscription deleted";
                                  changeSelection(AssetCaptureParam::stopped);
                                  return;
                              }
                              qCDebug(lcUi).noquote()
                                  << "HomeBloc::assetSubscription update new:"
                                  << (change->asset() ? change->asset()->toText() : QStringLiteral("null"));
                              // An update without an asset keeps the stored one: the change carries no argument.
                              changeSelection(AssetCaptureParam::assetChanged,
                                              change->asset() ? std::any(*change->asset()) : std::any());
                          });

    // G. Selection changes; the stored selection flows back through C, E and F.
    subscriptions_ +=
        selectionChange_.stream()
            .switchMap([saveAssetCapture](const AssetCaptureParam& param) { return saveAssetCapture->call(param); })
            .listen([](const Result<VoidParams>& result) {
                qCDebug(lcUi).noquote() << "HomeBloc::saveAssetCaptureSubscription:" << result.toText();
            });

    // I. Theme and team; the new values come back through appOptions$ and team$.
    subscriptions_ += themeMode_.stream()
                          .switchMap([saveThemeMode](ThemeMode mode) { return saveThemeMode->call(mode); })
                          .listen([](const Result<VoidParams>&) {});
    subscriptions_ += teamChange_.stream()
                          .switchMap([saveTeam](const Team& team) { return saveTeam->call(team); })
                          .listen([](const Result<VoidParams>&) {});

    // J. The access request; nothing re-checks the access afterwards.
    subscriptions_ += accessRequest_.stream()
                          .exhaustMap([requestCaptureAccess](bool) { return requestCaptureAccess->call(voidParams); })
                          .listen([](const Result<VoidParams>&) {});
}

HomeBloc::~HomeBloc()
{
    dispose();
}

rx::Stream<bool> HomeBloc::captureAccessAllowedStream() const
{
    // B. One access check per UserLoaded that this listener sees; a failed check counts as not allowed.
    const auto allowed = captureAccessAllowed_;
    return userState_.stream()
        .where([](const UserState& state) { return std::holds_alternative<UserLoaded>(state); })
        .flatMap([allowed](const UserState&) { return allowed->call(voidParams); })
        .map([](const Result<bool>& result) {
            const auto* success = result.success();
            return success && success->result().value_or(false);
        });
}

rx::Stream<bool> HomeBloc::showSelectAssetStream() const
{
    // D. Access allowed with no selection asks once; so does every selectAsset.
    const rx::Stream<bool> emptySelection =
        captureAccessAllowedStream()
            .withLatestFrom(assetCapture_,
                            [](bool allowed, const std::optional<AssetCapture>& capture) {
                                return allowed && !capture.has_value();
                            })
            .where([](bool ask) { return ask; });
    return rx::merge<bool>({emptySelection, selectAsset_.stream()});
}

void HomeBloc::logout()
{
    logout_.add(true);
}

void HomeBloc::changeThemeMode(ThemeMode mode)
{
    themeMode_.add(mode);
}

void HomeBloc::changeTeam(const Team& team)
{
    teamChange_.add(team);
}

void HomeBloc::retryLoadUser()
{
    loadTrigger_.add(true);
}

void HomeBloc::requestCaptureAccess()
{
    accessRequest_.add(true);
}

void HomeBloc::selectAsset()
{
    selectAsset_.add(true);
}

void HomeBloc::changeAsset(const Asset& asset)
{
    changeSelection(AssetCaptureParam::assetChosen, asset);
    currentCaptureImage_.add(std::nullopt);
}

void HomeBloc::takeScreenshot()
{
    changeSelection(AssetCaptureParam::pauseChanged, false);
}

void HomeBloc::pauseCapture(bool pause)
{
    changeSelection(AssetCaptureParam::pauseChanged, pause);
}

void HomeBloc::stopCapture()
{
    changeSelection(AssetCaptureParam::stopped);
}

void HomeBloc::onAppClose(bool closed)
{
    intervalCaptureScreen_->onAppClose(closed);
}

void HomeBloc::changeSelection(int type, std::any data)
{
    selectionChange_.add(AssetCaptureParam{type, std::move(data)});
}

void HomeBloc::dispose()
{
    // Cancelling the schedule cancels a running capture cycle with it.
    subscriptions_.clear();
    logout_.close();
    themeMode_.close();
    teamChange_.close();
    loadTrigger_.close();
    selectAsset_.close();
    accessRequest_.close();
    selectionChange_.close();
    userState_.close();
    currentCaptureImage_.close();
}

} // namespace brevalo
