#pragma once

#include "data/models/asset.h"
#include "data/models/asset_capture.h"
#include "data/models/asset_capture_param.h"
#include "data/models/capture_hold.h"
#include "data/models/screenshot.h"
#include "domain/user_state.h"
#include "platform/display_choice.h"
#include "utils/streams/subject.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brevalo {

namespace rx {
class Scheduler;
}
class AssetRepository;
class DisplayWakeLock;
class IntervalCaptureScreenUseCase;
class ScreenCapturerRepository;
class Settings;
class UserRepository;

// How the latest capture cycle ended, or that it is uploading.
struct CaptureReport {
    enum class Status { Uploading, Uploaded, UploadFailed, CaptureFailed };

    Status status = Status::Uploading;
    // The capture's time; for a failed capture, the time it failed. Milliseconds since the epoch.
    qint64 at = 0;
    // What went wrong with a failed capture or upload.
    QString failure;

    bool failed() const { return status == Status::UploadFailed || status == Status::CaptureFailed; }
    bool operator==(const CaptureReport&) const = default;
};

// The screen showed nothing worth putting on the sign (locked, switched off, blank), and the captures are
// held back until it does.
struct CaptureHold {
    HoldReason reason = HoldReason::Blank;
    // When the screen first showed it, milliseconds since the epoch.
    qint64 since = 0;
    // The capture that the sign keeps meanwhile: the time of the latest one uploaded, if any.
    std::optional<qint64> signKeeps;

    bool operator==(const CaptureHold&) const = default;
};

// Which display feeds the sign: as stored, as a capture would take it now, and what there is to choose from.
struct DisplayState {
    DisplayChoice choice;
    // The chosen display, or the primary one while the chosen one is missing. Where the desktop chooses (a
    // portal), the one the latest capture took.
    DisplayPick pick;
    // The displays that can be chosen; none where the desktop asks the user, or where the system captures
    // its main display alone.
    QList<DisplayInfo> connected;
    // While the chosen display is missing: the primary one is captured instead (as the administrator may
    // ask), or nothing is (by default).
    bool primaryStandsIn = false;

    bool operator==(const DisplayState&) const = default;
};

// Everything the session knows, as one value: what the screens, the tray and a status query show.
struct CaptureSessionState {
    bool signedIn = false;
    UserState user = UserLoading{};
    // Absent until the first check after signing in.
    std::optional<bool> accessAllowed;
    // Whether the stored selection has been read since signing in.
    bool selectionKnown = false;
    std::optional<AssetCapture> selection;
    // The latest capture with its upload status; a later capture that fails leaves it.
    std::optional<Screenshot> latestCapture;
    std::optional<CaptureReport> lastCycle;
    // Present while captures are held back; the latest cycle that ran to an upload or failed stays above.
    std::optional<CaptureHold> held;
    // When the next cycle is due, in milliseconds since the epoch; absent while nothing is scheduled and
    // while a cycle runs.
    std::optional<qint64> nextCaptureAt;
    // Whether that next cycle is a retry of a failed one.
    bool retryScheduled = false;
    bool uploadRetry = true;
    bool uploadBlankFrames = false;
    bool uploadOnlyChanged = false;
    DisplayState display;
    // Why the settings (the selection, the desktop's screen permission, the switches) cannot be saved,
    // absent while they can: this run goes on with them, the next start would not find them.
    std::optional<QString> settingsUnsaved;
    // What of the administrator's file matches nothing here (a team, an asset, a display), each naming the
    // file and its key.
    QStringList managedProblems;

    bool operator==(const CaptureSessionState&) const = default;
};

// What runs while a user is signed in, for the whole run of the program and whether or not a window shows
// it: the user information, the capture permission, the stored selection and its refresh, the live follow
// of the selected asset, and the capture schedule with its retries.
//
// The schedule: what the user asks for (a capture now, pause, resume, stop, another asset, another display)
// acts on it at once; a selection that comes otherwise (the stored one at sign-in, a live update of the
// service) (re)starts it once it has stayed for a second. A start captures at once and then every period
// on a grid from that moment; a live update of the asset that changes neither its period nor its
// resolution keeps the grid. A tick that comes while a cycle runs is skipped. After a failed cycle
// another one, with a fresh capture, follows after 15 s, 30 s, 60 s, ... as long as that comes before the
// next regular tick; whatever the period, the next cycle never comes sooner than that pause (at most five
// minutes). A success returns to the grid.
//
// A capture that the screen holds back (locked, switched off, blank) is neither uploaded nor a failure:
// the sign keeps its picture, and the screen is looked at again every second or so (as the capturer
// says) until it shows something; an unlock that the desktop tells runs a cycle at once. Due times are kept on the wall
// clock, so that after a suspend a capture that fell due meanwhile runs at once (resumed()).
class CaptureSession {
public:
    // What the session works with.
    struct Services {
        // The sign-in, the user information.
        std::shared_ptr<UserRepository> users;
        // The selection's refresh and its live changes.
        std::shared_ptr<AssetRepository> assets;
        // The capture permission.
        std::shared_ptr<ScreenCapturerRepository> capturer;
        // One cycle: capture, scale, upload.
        std::shared_ptr<IntervalCaptureScreenUseCase> capture;
        // The selection, the switches and the display.
        std::shared_ptr<Settings> settings;
    };
    // Milliseconds since the epoch.
    using WallClock = std::function<qint64()>;

    // A selection that the user did not make here waits this long for a newer one before the schedule
    // restarts.
    static constexpr qint64 selectionDebounceMs = 1000;
    static constexpr qint64 firstRetryMs = 15000;
    // However short the period, a failed cycle waits the retry's pause before the next one, up to this.
    static constexpr qint64 maxRetryMs = 5 * 60 * 1000;
    // A failed load of the user information is tried again after 15 s, doubling up to this.
    static constexpr qint64 maxUserReloadMs = 5 * 60 * 1000;

    CaptureSession(Services services, rx::Scheduler& scheduler, WallClock wallClock);
    ~CaptureSession();

    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // Follows the sign-in from now on: signing in starts the session's work, signing out ends it.
    void start();
    // Told whether a capture schedule runs, from now on: the display must stay on while one does.
    void keepDisplayAwakeWith(std::shared_ptr<DisplayWakeLock> wakeLock);
    void dispose();

    // The current state, then every change.
    rx::Stream<CaptureSessionState> stateStream() const { return state_.stream(); }
    const CaptureSessionState& state() const { return *state_.value(); }

    // Requests; each returns at once.
    void reloadUser();
    void recheckAccess();
    // The asset becomes the selection, running; the latest capture is forgotten.
    void changeAsset(const Asset& asset);
    // Resumes and restarts the schedule: a capture at once.
    void captureNow();
    void pause(bool pause);
    // Removes the selection.
    void stop();
    void setUploadRetry(bool on);
    // Whether a blank picture is uploaded all the same (a dashboard that is one colour on purpose).
    void setUploadBlankFrames(bool on);
    // Whether a capture that looks like the sign's picture is held back rather than uploaded again.
    void setUploadOnlyChanged(bool on);
    // Which display, and which part of it, feeds the sign from now on (stored).
    void setDisplayChoice(const DisplayChoice& choice);
    // A display was connected or disconnected, or another became the primary one.
    void displaysChanged();
    // The computer woke up from sleep.
    void resumed();
    // The screen's lock or power may have changed: a held capture is tried again at once.
    void screenChanged();
    // What of the administrator's file matches nothing, as the one who applies it found.
    void setManagedProblems(QStringList problems);

private:
    // Something was drawn on the held screen: it is looked at again as soon as the looks' gap allows.
    void drawnWhileHeld();

    struct Plan {
        Asset asset;
        qint64 periodMs = 0;
        // The wall-clock time of the grid's first tick.
        qint64 anchor = 0;
    };

    void signIn();
    void signOut();
    void update(const std::function<void(CaptureSessionState&)>& change);
    // Changes the stored selection. `now`: the user asked for it here, so the schedule follows at once.
    void changeSelection(AssetCaptureParam::Change change, bool now);
    void onUserState(const UserState& user);
    void restartSchedule(const std::optional<AssetCapture>& selection);
    // `restarting`: another schedule follows at once.
    void cancelSchedule(bool restarting = false);
    void setScheduled(bool scheduled);
    void arm(qint64 dueAt, bool retry);
    // Nothing is due: no cycle scheduled, or one running.
    void clearDue();
    void onDue();
    void runCycle();
    enum class Outcome { Succeeded, Failed, Held };
    void onCycleEnd(Outcome outcome);
    void hold(HoldReason reason);
    void applyDisplayChoice(const DisplayChoice& choice);
    // Reads again which display a capture takes, and which there are.
    void refreshDisplay();
    qint64 nextTickAfter(qint64 now);

    Services services_;
    rx::Scheduler& scheduler_;
    WallClock wallClock_;
    rx::BehaviorSubject<CaptureSessionState> state_{CaptureSessionState{}};

    rx::Subscription authFollowing_;
    rx::SubscriptionBag signedIn_;
    rx::PublishSubject<bool> loadTrigger_;
    rx::PublishSubject<bool> accessTrigger_;
    rx::BehaviorSubject<bool> accessAllowed_;
    rx::PublishSubject<std::optional<AssetCapture>> selectionDelivered_;
    // The chosen display's size last asked to be saved with the choice.
    std::optional<QSize> sizeSaved_;
    rx::Subscription userReloadTimer_;
    qint64 userReloadDelayMs_ = firstRetryMs;

    std::optional<Plan> plan_;
    std::shared_ptr<DisplayWakeLock> wakeLock_;
    // What the wake lock was last told.
    bool scheduled_ = false;
    rx::Subscription dueTimer_;
    qint64 dueAt_ = 0;
    // While held: no look at the screen before this (wall clock), however often it is said to change.
    qint64 nextLookFrom_ = 0;
    rx::Subscription cycle_;
    bool cycleRunning_ = false;
    // Failed cycles in a row; the retry pause doubles with them.
    int failures_ = 0;
    // When the latest capture that reached the sign was taken.
    std::optional<qint64> lastUploadedAt_;
    // The next selection restarts the schedule with a capture at once, whatever it changed: the user
    // chose an asset or asked for a capture.
    bool restartWanted_ = false;
};

} // namespace brevalo
