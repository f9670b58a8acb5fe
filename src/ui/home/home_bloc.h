#pragma once

#include "data/models/app_options.h"
#include "data/models/asset.h"
#include "data/models/asset_capture.h"
#include "data/models/screenshot.h"
#include "data/models/team.h"
#include "data/models/theme_mode.h"
#include "domain/save_asset_capture_use_case.h"
#include "ui/home/home_state.h"
#include "utils/streams/subject.h"

#include <memory>
#include <optional>

namespace brevalo {

namespace rx {
class Scheduler;
}
class CaptureAccessAllowedUseCase;
class GetAppOptionsStreamUseCase;
class GetAssetCaptureStreamUseCase;
class GetTeamStreamUseCase;
class IntervalCaptureScreenUseCase;
class LoadUserInfoUseCase;
class LogoutUseCase;
class RequestCaptureAccessUseCase;
class SaveTeamUseCase;
class SaveThemeModeUseCase;
class SubscribeAssetUseCase;

// The home screen's state, where the program's parts meet at run time: it loads the user information,
// checks the capture permission, follows the stored selection, runs the capture schedule for it, follows
// the selected asset on the service and turns the user's buttons into changes of the selection. Every
// state that must outlive the screen is in the store; the chains below only move it.
class HomeBloc {
public:
    HomeBloc(std::shared_ptr<LogoutUseCase> logout, std::shared_ptr<LoadUserInfoUseCase> loadUserInfo,
             std::shared_ptr<SaveThemeModeUseCase> saveThemeMode, std::shared_ptr<GetTeamStreamUseCase> getTeamStream,
             std::shared_ptr<SaveTeamUseCase> saveTeam, std::shared_ptr<GetAppOptionsStreamUseCase> getAppOptionsStream,
             std::shared_ptr<CaptureAccessAllowedUseCase> captureAccessAllowed,
             std::shared_ptr<IntervalCaptureScreenUseCase> intervalCaptureScreen,
             std::shared_ptr<RequestCaptureAccessUseCase> requestCaptureAccess,
             std::shared_ptr<SubscribeAssetUseCase> subscribeAsset,
             std::shared_ptr<GetAssetCaptureStreamUseCase> getAssetCaptureStream,
             std::shared_ptr<SaveAssetCaptureUseCase> saveAssetCapture, rx::Scheduler& scheduler);
    ~HomeBloc();

    HomeBloc(const HomeBloc&) = delete;
    HomeBloc& operator=(const HomeBloc&) = delete;

    // The selection waits this long for a newer change before the schedule restarts.
    static constexpr qint64 selectionDebounceMs = 1000;

    // Actions: each pushes one event and returns at once.
    void logout();
    void changeThemeMode(ThemeMode mode);
    void changeTeam(const Team& team);
    // Ignored while a load runs.
    void retryLoadUser();
    void requestCaptureAccess();
    void selectAsset();
    // The asset becomes the selection, running; the preview is cleared.
    void changeAsset(const Asset& asset);
    // Resumes and restarts the schedule: a capture about a second later.
    void takeScreenshot();
    void pauseCapture(bool pause);
    void stopCapture();
    // The window was closed to the tray (true) or got the focus (false); capture cycles leave a closed
    // window alone.
    void onAppClose(bool closed);

    // One outcome per sign-out. Hot: a press made while nobody listens signs nobody out.
    rx::Stream<LogoutResult> messageStream() const { return message_; }
    rx::Stream<std::optional<Team>> teamStream() const { return team_; }
    rx::Stream<AppOptions> appOptionsStream() const { return appOptions_; }
    // Remembers its latest value; UserLoading while a load runs.
    rx::Stream<UserState> userStateStream() const { return userState_.stream(); }
    // Each event asks the view to open the asset picker.
    rx::Stream<bool> showSelectAssetStream() const;
    // Shared without replay: a listener gets what is delivered after it started listening.
    rx::Stream<std::optional<Asset>> assetSelectedStream() const { return assetSelected_; }
    rx::Stream<std::optional<AssetCapture>> assetCaptureStream() const { return assetCapture_; }
    // Not shared: each listener runs its own access check once the user information is loaded.
    rx::Stream<bool> captureAccessAllowedStream() const;
    // The latest state of the latest capture; remembers its latest value, none at first.
    rx::Stream<std::optional<Screenshot>> currentCaptureImageStream() const { return currentCaptureImage_.stream(); }

    void dispose();

private:
    void changeSelection(int type, std::any data = {});

    std::shared_ptr<CaptureAccessAllowedUseCase> captureAccessAllowed_;
    std::shared_ptr<IntervalCaptureScreenUseCase> intervalCaptureScreen_;

    rx::PublishSubject<bool> logout_;
    rx::PublishSubject<ThemeMode> themeMode_;
    rx::PublishSubject<Team> teamChange_;
    rx::BehaviorSubject<bool> loadTrigger_{true};
    rx::PublishSubject<bool> selectAsset_;
    rx::PublishSubject<bool> accessRequest_;
    rx::PublishSubject<AssetCaptureParam> selectionChange_;
    rx::BehaviorSubject<UserState> userState_;
    rx::BehaviorSubject<std::optional<Screenshot>> currentCaptureImage_;

    rx::Stream<LogoutResult> message_;
    rx::Stream<std::optional<Team>> team_;
    rx::Stream<AppOptions> appOptions_;
    rx::Stream<std::optional<AssetCapture>> assetCapture_;
    rx::Stream<std::optional<Asset>> assetSelected_;

    rx::SubscriptionBag subscriptions_;
};

} // namespace brevalo
