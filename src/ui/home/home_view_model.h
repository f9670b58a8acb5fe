#pragma once

#include "data/models/app_options.h"
#include "data/models/asset.h"
#include "data/models/asset_capture.h"
#include "data/models/screenshot.h"
#include "data/models/team.h"
#include "domain/capture_session.h"
#include "ui/common/asset_choice.h"
#include "ui/common/stream_property.h"
#include "ui/common/view_model.h"
#include "ui/home/home_state.h"

#include <QColor>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

class AppThemeState;
class HomeBloc;
class LaunchAtStartupUtil;

// What the home page binds to. Every choice the page shows (which page, which body, which buttons, what
// the status line says and in which colour) is made here from the state holder's streams.
class HomeViewModel : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page by user state.
    Q_PROPERTY(bool userLoading READ userLoading NOTIFY userChanged FINAL)
    Q_PROPERTY(bool userFailed READ userFailed NOTIFY userChanged FINAL)
    Q_PROPERTY(QString errorPageText READ errorPageText NOTIFY userChanged FINAL)
    // Trying again cannot help an account that belongs to no team.
    Q_PROPERTY(bool tryAgainVisible READ tryAgainVisible NOTIFY userChanged FINAL)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged FINAL)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userChanged FINAL)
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
    // Empty while the settings are saved.
    Q_PROPERTY(QString settingsUnsavedText READ settingsUnsavedText NOTIFY settingsUnsavedChanged FINAL)
    // The drawer.
    Q_PROPERTY(bool teamRowVisible READ teamRowVisible NOTIFY teamsChanged FINAL)
    Q_PROPERTY(QStringList teamNames READ teamNames NOTIFY teamsChanged FINAL)
    Q_PROPERTY(int teamIndex READ teamIndex NOTIFY teamsChanged FINAL)
    Q_PROPERTY(int themeModeIndex READ themeModeIndex NOTIFY themeModeChanged FINAL)
    Q_PROPERTY(bool autostartVisible READ autostartVisible NOTIFY autostartChanged FINAL)
    Q_PROPERTY(bool autostartOn READ autostartOn NOTIFY autostartChanged FINAL)
    Q_PROPERTY(bool uploadRetryOn READ uploadRetryOn NOTIFY uploadRetryChanged FINAL)
    Q_PROPERTY(bool uploadBlankFramesOn READ uploadBlankFramesOn NOTIFY uploadRetryChanged FINAL)
    Q_PROPERTY(bool uploadOnlyChangedOn READ uploadOnlyChangedOn NOTIFY uploadRetryChanged FINAL)
    // Set by the managed configuration: the controls show, disabled. Told once the page is built, after the
    // controls first read them.
    Q_PROPERTY(bool teamLocked READ teamLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(bool assetLocked READ assetLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(bool uploadBlankFramesLocked READ uploadBlankFramesLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(bool uploadOnlyChangedLocked READ uploadOnlyChangedLocked NOTIFY lockedChanged FINAL)
    // Which display feeds the sign: a choice among the connected ones (the primary one first, a chosen one
    // that is missing last), or where the desktop asks instead, what it shares; neither where the system
    // captures its main display alone.
    Q_PROPERTY(bool displayChoosable READ displayChoosable NOTIFY displayChanged FINAL)
    Q_PROPERTY(QStringList displayNames READ displayNames NOTIFY displayChanged FINAL)
    Q_PROPERTY(int displayIndex READ displayIndex NOTIFY displayChanged FINAL)
    Q_PROPERTY(QString displayDesktopText READ displayDesktopText NOTIFY displayChanged FINAL)
    Q_PROPERTY(bool displayLocked READ displayLocked NOTIFY lockedChanged FINAL)
    // Empty unless the chosen display is missing.
    Q_PROPERTY(QString displayNote READ displayNote NOTIFY displayChanged FINAL)
    Q_PROPERTY(QString versionText READ versionText NOTIFY textsChanged FINAL)
    // Bound to the window's active state: each time it comes to the front the permission is checked
    // again.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged FINAL)

public:
    enum class Body { Empty, AssetDetail, SelectAsset, PermissionDenied };
    Q_ENUM(Body)

    explicit HomeViewModel(QObject* parent = nullptr);
    ~HomeViewModel() override;

    void start(const ViewServices& services) override;
    void start(std::unique_ptr<HomeBloc> bloc, std::shared_ptr<LaunchAtStartupUtil> launchAtStartup = nullptr,
               std::shared_ptr<AppThemeState> theme = nullptr);

    bool userLoading() const { return std::holds_alternative<UserLoading>(user_.value()); }
    bool userFailed() const { return std::holds_alternative<UserError>(user_.value()); }
    QString errorPageText() const;
    bool tryAgainVisible() const;
    QString userName() const;
    QString userEmail() const;

    Body body() const;
    bool actionsVisible() const;
    bool paused() const;
    QString pauseText() const;
    QColor pauseColor() const;
    QString bodyText() const;
    QString bodyActionText() const;
    QString capturingText() const;
    QString assetInfoText() const;

    bool hasPreview() const { return preview_.value().has_value(); }
    QUrl previewSource() const;
    QString capturedText() const;
    QString statusText() const;
    QString settingsUnsavedText() const;
    QColor statusColor() const;

    bool teamRowVisible() const;
    QStringList teamNames() const;
    int teamIndex() const;
    int themeModeIndex() const;
    bool autostartVisible() const { return autostart_.has_value(); }
    bool autostartOn() const { return autostart_.value_or(false); }
    bool uploadRetryOn() const { return uploadRetry_.value().value_or(true); }
    bool uploadBlankFramesOn() const { return uploadBlankFrames_.value().value_or(false); }
    bool uploadBlankFramesLocked() const { return uploadBlankFramesLocked_; }
    bool uploadOnlyChangedOn() const { return uploadOnlyChanged_.value().value_or(false); }
    bool uploadOnlyChangedLocked() const { return uploadOnlyChangedLocked_; }
    bool teamLocked() const { return teamLocked_; }
    bool assetLocked() const { return assetLocked_; }
    void lock(bool team, bool asset, bool uploadBlankFrames = false, bool uploadOnlyChanged = false,
              bool display = false)
    {
        teamLocked_ = team;
        assetLocked_ = asset;
        uploadBlankFramesLocked_ = uploadBlankFrames;
        uploadOnlyChangedLocked_ = uploadOnlyChanged;
        displayLocked_ = display;
        Q_EMIT lockedChanged();
    }
    bool displayChoosable() const { return !displayEntries().identities.isEmpty(); }
    QStringList displayNames() const { return displayEntries().names; }
    int displayIndex() const { return displayEntries().index; }
    QString displayDesktopText() const;
    bool displayLocked() const { return displayLocked_; }
    QString displayNote() const;
    QString versionText() const;
    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);

    // "Taking screen capture every 5 minutes. Upload resolution: 720p."
    static QString assetInfo(const Asset& asset);

    Q_INVOKABLE void takeScreenshot();
    Q_INVOKABLE void selectAsset();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void requestAccess();
    Q_INVOKABLE void retryLoadUser();
    Q_INVOKABLE void logout();
    Q_INVOKABLE void chooseTeam(int index);
    Q_INVOKABLE void chooseThemeMode(int index);
    Q_INVOKABLE void setAutostart(bool on);
    Q_INVOKABLE void setUploadRetry(bool on);
    Q_INVOKABLE void setUploadBlankFrames(bool on);
    Q_INVOKABLE void setUploadOnlyChanged(bool on);
    // An entry of displayNames.
    Q_INVOKABLE void chooseDisplay(int index);
    // The asset the picker returned; an empty choice changes nothing.
    void changeAsset(const Asset& asset);
    Q_INVOKABLE void changeAsset(const brevalo::AssetChoice& choice);

Q_SIGNALS:
    void userChanged();
    void selectionChanged();
    void previewChanged();
    void settingsUnsavedChanged();
    void teamsChanged();
    void themeModeChanged();
    void autostartChanged();
    void uploadRetryChanged();
    void textsChanged();
    void windowActiveChanged();
    void displayChanged();
    void lockedChanged();
    // Open the asset picker.
    void selectAssetRequested();
    // Another asset became the selection (here, from the command line or by the managed configuration):
    // the picker closes, as after a pick in it.
    void assetChosen();
    void errorMessage(const QString& text);

private:
    QCoro::Task<> applyAutostart(bool on);
    QCoro::Task<> readAutostart();
    // The display choice's entries: their texts, the display each stands for (none: the primary one) and
    // the one chosen. Empty where the desktop asks which display to share.
    struct DisplayEntries {
        QStringList names;
        QList<std::optional<DisplayIdentity>> identities;
        int index = -1;
    };
    DisplayEntries displayEntries() const;
    // The loaded user's information; null while loading or after a failure.
    const UserInfo* userInfo() const;
    bool noTeam() const;

    std::unique_ptr<HomeBloc> bloc_;
    std::shared_ptr<LaunchAtStartupUtil> launchAtStartup_;
    std::shared_ptr<AppThemeState> theme_;

    StreamProperty<UserState> user_{UserLoading{}};
    StreamProperty<std::optional<bool>> access_;
    StreamProperty<std::optional<AssetCapture>> capture_;
    StreamProperty<std::optional<Asset>> selected_;
    StreamProperty<std::optional<Screenshot>> preview_;
    StreamProperty<std::optional<CaptureReport>> report_;
    StreamProperty<std::optional<CaptureHold>> held_;
    StreamProperty<bool> settingsUnsaved_;
    StreamProperty<std::optional<bool>> uploadRetry_;
    StreamProperty<std::optional<bool>> uploadBlankFrames_;
    StreamProperty<std::optional<bool>> uploadOnlyChanged_;
    StreamProperty<DisplayState> display_;
    StreamProperty<std::optional<Team>> team_;
    StreamProperty<std::optional<AppOptions>> options_;
    std::optional<bool> autostart_;
    bool teamLocked_ = false;
    bool assetLocked_ = false;
    bool uploadBlankFramesLocked_ = false;
    bool uploadOnlyChangedLocked_ = false;
    bool displayLocked_ = false;
    bool windowActive_ = false;
    StreamSignals signals_;
};

} // namespace brevalo
