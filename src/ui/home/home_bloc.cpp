#include "ui/home/home_bloc.h"

#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_team_stream_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/request_capture_access_use_case.h"
#include "domain/save_team_use_case.h"
#include "domain/save_theme_mode_use_case.h"
#include "utils/streams/sources.h"

namespace brevalo {
namespace {

LogoutResult resultToLogoutMessage(const Result<VoidParams>& result)
{
    if (result.isSuccess())
        return LogoutSuccess{};
    return LogoutError{result.failure()->message(), result.failure()->error()};
}

} // namespace

HomeBloc::HomeBloc(std::shared_ptr<LogoutUseCase> logout, std::shared_ptr<SaveThemeModeUseCase> saveThemeMode,
                   std::shared_ptr<GetTeamStreamUseCase> getTeamStream, std::shared_ptr<SaveTeamUseCase> saveTeam,
                   std::shared_ptr<GetAppOptionsStreamUseCase> getAppOptionsStream,
                   std::shared_ptr<RequestCaptureAccessUseCase> requestCaptureAccess,
                   std::shared_ptr<CaptureSession> session)
    : session_(std::move(session)),
      // A second press while a sign-out runs is ignored.
      message_(logout_.stream()
                   .exhaustMap([logout](bool) { return logout->call(voidParams); })
                   .map(&resultToLogoutMessage)
                   .share()),
      team_(getTeamStream->call()), appOptions_(getAppOptionsStream->call())
{
    // Theme and team; the new values come back through appOptions$ and team$.
    subscriptions_ += themeMode_.stream()
                          .switchMap([saveThemeMode](ThemeMode mode) { return saveThemeMode->call(mode); })
                          .listen([](const Result<VoidParams>&) {});
    subscriptions_ += teamChange_.stream()
                          .switchMap([saveTeam](const Team& team) { return saveTeam->call(team); })
                          .listen([](const Result<VoidParams>&) {});
    // Where the request waits for the user's answer (the desktop's screen choice on Wayland), the answer is
    // there when it ends: the permission is checked again then.
    subscriptions_ += accessRequest_.stream()
                          .exhaustMap([requestCaptureAccess](bool) { return requestCaptureAccess->call(voidParams); })
                          .listen([session = session_](const Result<VoidParams>&) { session->recheckAccess(); });
    // A page shows fresh information: the profile loads again (unless a load runs) and the permission is
    // checked again, as either may have changed while no page showed them.
    session_->reloadUser();
    session_->recheckAccess();
}

HomeBloc::~HomeBloc()
{
    dispose();
}

rx::Stream<UserState> HomeBloc::userStateStream() const
{
    return session_->stateStream().map([](const CaptureSessionState& state) { return state.user; }).distinct();
}

rx::Stream<bool> HomeBloc::captureAccessAllowedStream() const
{
    return session_->stateStream()
        .where([](const CaptureSessionState& state) { return state.accessAllowed.has_value(); })
        .map([](const CaptureSessionState& state) { return *state.accessAllowed; })
        .distinct();
}

rx::Stream<std::optional<AssetCapture>> HomeBloc::assetCaptureStream() const
{
    return session_->stateStream()
        .where([](const CaptureSessionState& state) { return state.selectionKnown; })
        .map([](const CaptureSessionState& state) { return state.selection; })
        .distinct();
}

rx::Stream<std::optional<Asset>> HomeBloc::assetSelectedStream() const
{
    return assetCaptureStream()
        .map([](const std::optional<AssetCapture>& capture) { return capture ? capture->asset() : std::nullopt; })
        .distinct();
}

rx::Stream<bool> HomeBloc::assetChosenStream() const
{
    // The selection's asset as it is when listened to is not a choice; each other asset after it is.
    auto current = std::make_shared<std::optional<std::optional<QString>>>();
    return assetSelectedStream()
        .map([](const std::optional<Asset>& asset) { return asset ? asset->id() : std::nullopt; })
        .where([current](const std::optional<QString>& id) {
            const bool chosen = current->has_value() && **current != id && id.has_value();
            *current = id;
            return chosen;
        })
        .map([](const std::optional<QString>&) { return true; });
}

rx::Stream<std::optional<Screenshot>> HomeBloc::currentCaptureImageStream() const
{
    return session_->stateStream().map([](const CaptureSessionState& state) { return state.latestCapture; }).distinct();
}

rx::Stream<std::optional<CaptureReport>> HomeBloc::captureReportStream() const
{
    return session_->stateStream().map([](const CaptureSessionState& state) { return state.lastCycle; }).distinct();
}

rx::Stream<std::optional<CaptureHold>> HomeBloc::captureHoldStream() const
{
    return session_->stateStream().map([](const CaptureSessionState& state) { return state.held; }).distinct();
}

rx::Stream<bool> HomeBloc::settingsUnsavedStream() const
{
    return session_->stateStream()
        .map([](const CaptureSessionState& state) { return state.settingsUnsaved.has_value(); })
        .distinct();
}

rx::Stream<bool> HomeBloc::uploadBlankFramesStream() const
{
    return session_->stateStream()
        .map([](const CaptureSessionState& state) { return state.uploadBlankFrames; })
        .distinct();
}

rx::Stream<bool> HomeBloc::uploadOnlyChangedStream() const
{
    return session_->stateStream()
        .map([](const CaptureSessionState& state) { return state.uploadOnlyChanged; })
        .distinct();
}

rx::Stream<bool> HomeBloc::uploadRetryStream() const
{
    return session_->stateStream().map([](const CaptureSessionState& state) { return state.uploadRetry; }).distinct();
}

rx::Stream<bool> HomeBloc::showSelectAssetStream() const
{
    // Only the first time the page finds nothing selected, once the user information (and with it the
    // team that the picker lists) is loaded: a selection that goes later (deleted on the service, say)
    // leaves the choice to the user.
    const rx::Stream<bool> emptySelection = rx::Stream<bool>([session = session_](const rx::Sink<bool>& sink) {
        auto asked = std::make_shared<bool>(false);
        sink.add(session->stateStream().listen([sink, asked](const CaptureSessionState& state) {
            if (*asked || state.accessAllowed != true || !state.selectionKnown ||
                !std::holds_alternative<UserLoaded>(state.user))
                return;
            *asked = true;
            if (!state.selection)
                sink.next(true);
        }));
    });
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

void HomeBloc::windowFocused()
{
    session_->recheckAccess();
}

void HomeBloc::changeTeam(const Team& team)
{
    teamChange_.add(team);
}

void HomeBloc::retryLoadUser()
{
    session_->reloadUser();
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
    session_->changeAsset(asset);
}

void HomeBloc::takeScreenshot()
{
    session_->captureNow();
}

void HomeBloc::pauseCapture(bool pause)
{
    session_->pause(pause);
}

void HomeBloc::stopCapture()
{
    session_->stop();
}

void HomeBloc::setUploadBlankFrames(bool on)
{
    session_->setUploadBlankFrames(on);
}

void HomeBloc::setUploadOnlyChanged(bool on)
{
    session_->setUploadOnlyChanged(on);
}

void HomeBloc::chooseDisplay(const std::optional<DisplayIdentity>& display)
{
    DisplayChoice choice = session_->state().display.choice;
    if (choice.display == display)
        return;
    // A region is in the pixels of the display it was set for.
    choice.display = display;
    choice.region.reset();
    session_->setDisplayChoice(choice);
}

rx::Stream<DisplayState> HomeBloc::displayStream() const
{
    return session_->stateStream().map([](const CaptureSessionState& state) { return state.display; }).distinct();
}

void HomeBloc::setUploadRetry(bool on)
{
    session_->setUploadRetry(on);
}

void HomeBloc::dispose()
{
    subscriptions_.clear();
    logout_.close();
    themeMode_.close();
    teamChange_.close();
    selectAsset_.close();
    accessRequest_.close();
}

} // namespace brevalo
