#pragma once

#include "data/models/app_options.h"
#include "data/models/asset.h"
#include "data/models/asset_capture.h"
#include "data/models/screenshot.h"
#include "data/models/team.h"
#include "data/models/theme_mode.h"
#include "domain/capture_session.h"
#include "ui/common/asset_choice.h"
#include "ui/common/stream_property.h"
#include "ui/common/view_model.h"
#include "ui/home/home_drawer.h"
#include "ui/home/home_state.h"
#include "utils/streams/sources.h"
#include "utils/streams/subject.h"

#include <QColor>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace brevalo {

class AppThemeState;
class ScreenCapturerRepository;
class Settings;
class UserRepository;

// The home screen: what the capture session knows, as the page shows it, and the page's buttons as
// requests to the session; plus the page's own business, sign-out, theme, team and the permission
// request. Its drawer is a small object of its own. The page declares it; the page coming and going
// starts and stops nothing of the session. Every choice the page shows (which page, which body, which
// buttons, what the status line says and in which colour) is made here, from the session's one state
// value.
class HomeBloc : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page by user state.
    Q_PROPERTY(bool userLoading READ userLoading NOTIFY userChanged FINAL)
    Q_PROPERTY(bool userFailed READ userFailed NOTIFY userChanged FINAL)
    Q_PROPERTY(QString errorPageText READ errorPageText NOTIFY userChanged FINAL)
    // Trying again cannot help an account that belongs to no team.
    Q_PROPERTY(bool tryAgainVisible READ tryAgainVisible NOTIFY userChanged FINAL)
    // The body and the title bar's actions.
    Q_PROPERTY(Body body READ body NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool actionsVisible READ actionsVisible NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool paused READ paused NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString pauseText READ pauseText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QColor pauseColor READ pauseColor NOTIFY selectionChanged FINAL)
    // The body without an asset to show: what is missing, and the one way forward.
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString bodyActionText READ bodyActionText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString capturingText READ capturingText NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString assetInfoText READ assetInfoText NOTIFY selectionChanged FINAL)
    // The latest capture.
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged FINAL)
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString capturedText READ capturedText NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY previewChanged FINAL)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY previewChanged FINAL)
    // Also before the first capture is shown: a screen held back from the start says why.
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY previewChanged FINAL)
    // Empty while the settings are saved.
    Q_PROPERTY(QString settingsUnsavedText READ settingsUnsavedText NOTIFY settingsUnsavedChanged FINAL)
    // Set by the managed configuration: the controls show, disabled. Told once the page is built, after the
    // controls first read them.
    Q_PROPERTY(bool assetLocked READ assetLocked NOTIFY lockedChanged FINAL)
    // Empty unless the chosen display is missing.
    Q_PROPERTY(QString displayNote READ displayNote NOTIFY displayChanged FINAL)
    // What of the administrator's file matches nothing here, a line each; empty while all of it does.
    Q_PROPERTY(QString managedProblemText READ managedProblemText NOTIFY managedProblemsChanged FINAL)
    // The side panel: the team, the display and the preferences.
    Q_PROPERTY(brevalo::HomeDrawer* drawer READ drawer CONSTANT FINAL)
    // Bound to the window's active state: each time it comes to the front the permission is checked
    // again.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged FINAL)

public:
    enum class Body { Empty, AssetDetail, SelectAsset, PermissionDenied };
    Q_ENUM(Body)

    explicit HomeBloc(QObject* parent = nullptr);
    HomeBloc(std::shared_ptr<UserRepository> users, std::shared_ptr<ScreenCapturerRepository> capturer,
             std::shared_ptr<Settings> settings, std::shared_ptr<CaptureSession> session, QObject* parent = nullptr);
    ~HomeBloc() override;

    // The desktop's part (the theme's colours, the catalogue, the managed locks, the drawer's autostart),
    // then the session and the rest through the composition root.
    void start(const ViewServices& services) override;
    // Sign-out is the account's; the permission request the capturer's; the team and the theme are
    // settings; the rest is the session's.
    void start(std::shared_ptr<UserRepository> users, std::shared_ptr<ScreenCapturerRepository> capturer,
               std::shared_ptr<Settings> settings, std::shared_ptr<CaptureSession> session);

    // Actions: each pushes one event or request and returns at once. Those the managed configuration
    // decides are ignored while it does (the drawer's are the drawer's).
    Q_INVOKABLE void logout();
    void changeThemeMode(ThemeMode mode);
    void changeTeam(const Team& team);
    Q_INVOKABLE void retryLoadUser();
    Q_INVOKABLE void requestCaptureAccess();
    Q_INVOKABLE void selectAsset();
    // The asset becomes the selection, running; the preview is cleared.
    void changeAsset(const Asset& asset);
    // The asset the picker returned; an empty choice changes nothing.
    Q_INVOKABLE void changeAsset(const brevalo::AssetChoice& choice);
    // Resumes and restarts the schedule: a capture about a second later.
    Q_INVOKABLE void takeScreenshot();
    void pauseCapture(bool pause);
    Q_INVOKABLE void togglePause() { pauseCapture(!paused()); }
    Q_INVOKABLE void stopCapture();
    // The window came to the front: the permission may have been given meanwhile (in the system's
    // settings, after "Grant Access"), so it is checked again.
    void windowFocused();

    // One outcome per sign-out. Hot: a press made while nobody listens signs nobody out.
    rx::Stream<LogoutResult> messageStream() const { return message_; }
    rx::Stream<std::optional<Team>> teamStream() const { return teamStream_; }
    rx::Stream<AppOptions> appOptionsStream() const { return appOptionsStream_; }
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

    void dispose();

    bool userLoading() const { return std::holds_alternative<UserLoading>(state_.user); }
    bool userFailed() const { return std::holds_alternative<UserError>(state_.user); }
    QString errorPageText() const;
    bool tryAgainVisible() const;

    Body body() const;
    bool actionsVisible() const;
    bool paused() const;
    QString pauseText() const;
    QColor pauseColor() const;
    QString bodyText() const;
    QString bodyActionText() const;
    QString capturingText() const;
    QString assetInfoText() const;

    bool hasPreview() const { return state_.latestCapture.has_value(); }
    bool statusShown() const { return hasPreview() || !statusText().isEmpty(); }
    QUrl previewSource() const;
    QString capturedText() const;
    QString statusText() const;
    QColor statusColor() const;
    QString settingsUnsavedText() const;

    bool assetLocked() const { return assetLocked_; }
    QString displayNote() const;
    QString managedProblemText() const { return state_.managedProblems.join(u'\n'); }
    HomeDrawer* drawer() const { return drawer_; }
    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);

    // "Taking screen capture every 5 minutes. Upload resolution: 720p."
    static QString assetInfo(const Asset& asset);

Q_SIGNALS:
    void userChanged();
    void selectionChanged();
    void previewChanged();
    void settingsUnsavedChanged();
    void windowActiveChanged();
    void displayChanged();
    void managedProblemsChanged();
    void lockedChanged();
    // Open the asset picker.
    void selectAssetRequested();
    // Another asset became the selection (here, from the command line or by the managed configuration):
    // the picker closes, as after a pick in it.
    void assetChosen();
    void errorMessage(const QString& text);

private:
    // Takes the session's next state, hands it to the drawer and tells the page which of its parts changed.
    void setState(const CaptureSessionState& state);
    // The selection once the stored one was read.
    std::optional<AssetCapture> selection() const;
    std::optional<Asset> selectedAsset() const;
    bool noTeam() const;

    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<Settings> settings_;
    std::shared_ptr<AppThemeState> theme_;

    rx::PublishSubject<bool> logout_;
    rx::PublishSubject<bool> selectAsset_;
    rx::PublishSubject<bool> accessRequest_;

    rx::Stream<LogoutResult> message_ = rx::never<LogoutResult>();
    rx::Stream<std::optional<Team>> teamStream_ = rx::never<std::optional<Team>>();
    rx::Stream<AppOptions> appOptionsStream_ = rx::never<AppOptions>();
    rx::SubscriptionBag subscriptions_;

    // What the page shows; declared after the subjects, so that the listenings end before they close.
    CaptureSessionState state_;
    rx::Subscription stateListening_;
    bool assetLocked_ = false;
    bool windowActive_ = false;
    StreamSignals signals_;
    // A child of this object; dispose() ends its listenings with this one's.
    HomeDrawer* drawer_;
};

} // namespace brevalo
