#pragma once

#include "data/models/app_options.h"
#include "data/models/asset.h"
#include "data/models/asset_capture.h"
#include "data/models/screenshot.h"
#include "data/models/team.h"
#include "data/models/theme_mode.h"
#include "domain/capture_session.h"
#include "ui/home/home_state.h"
#include "utils/streams/subject.h"

#include <memory>
#include <optional>

namespace brevalo {

class GetAppOptionsStreamUseCase;
class GetTeamStreamUseCase;
class LogoutUseCase;
class RequestCaptureAccessUseCase;
class SaveTeamUseCase;
class SaveThemeModeUseCase;

// The home screen's state: what the capture session knows, as the page shows it, and the page's buttons
// as requests to the session; plus the page's own business, sign-out, theme, team and the permission
// request. The page coming and going starts and stops nothing of the session.
class HomeBloc {
public:
    HomeBloc(std::shared_ptr<LogoutUseCase> logout, std::shared_ptr<SaveThemeModeUseCase> saveThemeMode,
             std::shared_ptr<GetTeamStreamUseCase> getTeamStream, std::shared_ptr<SaveTeamUseCase> saveTeam,
             std::shared_ptr<GetAppOptionsStreamUseCase> getAppOptionsStream,
             std::shared_ptr<RequestCaptureAccessUseCase> requestCaptureAccess,
             std::shared_ptr<CaptureSession> session);
    ~HomeBloc();

    HomeBloc(const HomeBloc&) = delete;
    HomeBloc& operator=(const HomeBloc&) = delete;

    // Actions: each pushes one event and returns at once.
    void logout();
    void changeThemeMode(ThemeMode mode);
    void changeTeam(const Team& team);
    void retryLoadUser();
    void requestCaptureAccess();
    void selectAsset();
    // The asset becomes the selection, running; the preview is cleared.
    void changeAsset(const Asset& asset);
    // Resumes and restarts the schedule: a capture about a second later.
    void takeScreenshot();
    void pauseCapture(bool pause);
    void stopCapture();
    void setUploadRetry(bool on);
    void setUploadBlankFrames(bool on);
    void setUploadOnlyChanged(bool on);
    // Which display feeds the sign; a region set before stays only for the same display.
    void chooseDisplay(const std::optional<DisplayIdentity>& display);
    // The window came to the front: the permission may have been given meanwhile (in the system's
    // settings, after "Grant Access"), so it is checked again.
    void windowFocused();

    // One outcome per sign-out. Hot: a press made while nobody listens signs nobody out.
    rx::Stream<LogoutResult> messageStream() const { return message_; }
    rx::Stream<std::optional<Team>> teamStream() const { return team_; }
    rx::Stream<AppOptions> appOptionsStream() const { return appOptions_; }
    // The streams below start with the session's current value.
    rx::Stream<UserState> userStateStream() const;
    // Each event asks the view to open the asset picker: once when the page first finds the capture
    // allowed and nothing selected, and at every selectAsset.
    rx::Stream<bool> showSelectAssetStream() const;
    rx::Stream<std::optional<Asset>> assetSelectedStream() const;
    // An event each time another asset becomes the selection, wherever it was chosen (this page's picker,
    // the command line, the managed configuration): the picker, if open, has done its part.
    rx::Stream<bool> assetChosenStream() const;
    // Once the stored selection was read.
    rx::Stream<std::optional<AssetCapture>> assetCaptureStream() const;
    // Once checked.
    rx::Stream<bool> captureAccessAllowedStream() const;
    // The latest state of the latest capture.
    rx::Stream<std::optional<Screenshot>> currentCaptureImageStream() const;
    // How the latest cycle ended, a failed capture included.
    rx::Stream<std::optional<CaptureReport>> captureReportStream() const;
    // Present while captures are held back (a locked or blank screen).
    rx::Stream<std::optional<CaptureHold>> captureHoldStream() const;
    // Whether the settings cannot be saved.
    rx::Stream<bool> settingsUnsavedStream() const;
    rx::Stream<bool> uploadRetryStream() const;
    rx::Stream<bool> uploadBlankFramesStream() const;
    rx::Stream<bool> uploadOnlyChangedStream() const;
    // The stored display choice, the display the captures take, and the displays to choose from.
    rx::Stream<DisplayState> displayStream() const;

    void dispose();

private:
    std::shared_ptr<CaptureSession> session_;

    rx::PublishSubject<bool> logout_;
    rx::PublishSubject<ThemeMode> themeMode_;
    rx::PublishSubject<Team> teamChange_;
    rx::PublishSubject<bool> selectAsset_;
    rx::PublishSubject<bool> accessRequest_;

    rx::Stream<LogoutResult> message_;
    rx::Stream<std::optional<Team>> team_;
    rx::Stream<AppOptions> appOptions_;

    rx::SubscriptionBag subscriptions_;
};

} // namespace brevalo
