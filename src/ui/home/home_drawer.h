#pragma once

#include "data/models/app_options.h"
#include "data/models/team.h"
#include "domain/capture_session.h"
#include "ui/common/stream_property.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace brevalo {

class HomeBloc;
class LaunchAtStartupUtil;
struct ViewServices;

// The home screen's drawer: who is signed in, the team, the display that feeds the sign, the preferences
// (autostart, the capture's switches, the theme) and the version, with what its controls ask for. Made by
// the home screen's state holder, which it tells of a new team or theme (the screen's own actions); the
// switches and the display go to the capture session as they do from the command line.
class HomeDrawer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen's state holder makes its drawer.")
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged FINAL)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userChanged FINAL)
    Q_PROPERTY(bool teamRowVisible READ teamRowVisible NOTIFY teamsChanged FINAL)
    Q_PROPERTY(QStringList teamNames READ teamNames NOTIFY teamsChanged FINAL)
    Q_PROPERTY(int teamIndex READ teamIndex NOTIFY teamsChanged FINAL)
    Q_PROPERTY(int themeModeIndex READ themeModeIndex NOTIFY themeModeChanged FINAL)
    Q_PROPERTY(bool autostartVisible READ autostartVisible NOTIFY autostartChanged FINAL)
    Q_PROPERTY(bool autostartOn READ autostartOn NOTIFY autostartChanged FINAL)
    // Why the last change did not take (an autostart folder that cannot be written); empty after one that did.
    Q_PROPERTY(QString autostartError READ autostartError NOTIFY autostartChanged FINAL)
    Q_PROPERTY(bool uploadRetryOn READ uploadRetryOn NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool uploadBlankFramesOn READ uploadBlankFramesOn NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool uploadOnlyChangedOn READ uploadOnlyChangedOn NOTIFY switchesChanged FINAL)
    // Which display feeds the sign: a choice among the connected ones (the primary one first, a chosen one
    // that is missing last), or where the desktop asks instead, what it shares; neither where the system
    // captures its main display alone.
    Q_PROPERTY(bool displayChoosable READ displayChoosable NOTIFY displayChanged FINAL)
    Q_PROPERTY(QStringList displayNames READ displayNames NOTIFY displayChanged FINAL)
    Q_PROPERTY(int displayIndex READ displayIndex NOTIFY displayChanged FINAL)
    Q_PROPERTY(QString displayDesktopText READ displayDesktopText NOTIFY displayChanged FINAL)
    // Set by the managed configuration: the controls show, disabled. Told once the page is built, after the
    // controls first read them.
    Q_PROPERTY(bool teamLocked READ teamLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(bool uploadBlankFramesLocked READ uploadBlankFramesLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(bool uploadOnlyChangedLocked READ uploadOnlyChangedLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(bool displayLocked READ displayLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(QString versionText READ versionText NOTIFY textsChanged FINAL)

public:
    explicit HomeDrawer(HomeBloc& home);
    ~HomeDrawer() override;

    // The desktop's part: autostart, the catalogue, the managed locks.
    void start(const ViewServices& services);
    // The session that the switches and the display go to; the team and the options the drawer shows.
    void follow(std::shared_ptr<CaptureSession> session, const rx::Stream<std::optional<Team>>& team,
                const rx::Stream<AppOptions>& options);
    void stop();
    // The session's next state, as the home screen's state holder receives it.
    void setState(const CaptureSessionState& state);

    // Those the managed configuration decides are ignored while it does.
    Q_INVOKABLE void chooseTeam(int index);
    Q_INVOKABLE void chooseThemeMode(int index);
    Q_INVOKABLE void setAutostart(bool on);
    Q_INVOKABLE void setUploadRetry(bool on);
    Q_INVOKABLE void setUploadBlankFrames(bool on);
    Q_INVOKABLE void setUploadOnlyChanged(bool on);
    // An entry of displayNames; a region set before stays only for the same display.
    Q_INVOKABLE void chooseDisplay(int index);

    QString userName() const;
    QString userEmail() const;
    bool teamRowVisible() const;
    QStringList teamNames() const;
    int teamIndex() const;
    int themeModeIndex() const;
    bool autostartVisible() const { return autostart_.has_value(); }
    bool autostartOn() const { return autostart_.value_or(false); }
    QString autostartError() const { return autostartError_; }
    bool uploadRetryOn() const { return state_.uploadRetry; }
    bool uploadBlankFramesOn() const { return state_.uploadBlankFrames; }
    bool uploadOnlyChangedOn() const { return state_.uploadOnlyChanged; }
    bool displayChoosable() const { return !displayEntries().identities.isEmpty(); }
    QStringList displayNames() const { return displayEntries().names; }
    int displayIndex() const { return displayEntries().index; }
    QString displayDesktopText() const;
    bool teamLocked() const { return teamLocked_; }
    bool uploadBlankFramesLocked() const { return uploadBlankFramesLocked_; }
    bool uploadOnlyChangedLocked() const { return uploadOnlyChangedLocked_; }
    bool displayLocked() const { return displayLocked_; }
    QString versionText() const;

Q_SIGNALS:
    void userChanged();
    void teamsChanged();
    void themeModeChanged();
    void autostartChanged();
    void switchesChanged();
    void displayChanged();
    void lockedChanged();
    void textsChanged();

private:
    // The loaded user's information; null while loading or after a failure.
    const UserInfo* userInfo() const;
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

    HomeBloc& home_;
    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<LaunchAtStartupUtil> launchAtStartup_;
    CaptureSessionState state_;
    StreamProperty<std::optional<Team>> team_;
    StreamProperty<std::optional<AppOptions>> options_;
    std::optional<bool> autostart_;
    QString autostartError_;
    bool teamLocked_ = false;
    bool uploadBlankFramesLocked_ = false;
    bool uploadOnlyChangedLocked_ = false;
    bool displayLocked_ = false;
};

} // namespace brevalo
