#include "domain/capture_session.h"

#include "capture/screen_capturer_repository.h"
#include "data/exceptions/exceptions.h"
#include "data/local/settings.h"
#include "data/repositories/asset_repository.h"
#include "data/repositories/user_repository.h"
#include "domain/interval_capture_screen_use_case.h"
#include "domain/use_case_callable.h"
#include "platform/display_wake_lock.h"
#include "utils/log_categories.h"
#include "utils/standard_output.h"
#include "utils/streams/scheduler.h"
#include "utils/streams/sources.h"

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

// The schedule's lines go to standard output, as the capture folder's listing does.
void print(const QString& line)
{
    printLine("brevalo.capture", line);
}

CaptureReport::Status statusOf(const Screenshot& screenshot)
{
    switch (screenshot.uploadStatus().value_or(0)) {
    case Screenshot::statusUploaded:
        return CaptureReport::Status::Uploaded;
    case Screenshot::statusUploadFailed:
        return CaptureReport::Status::UploadFailed;
    default:
        return CaptureReport::Status::Uploading;
    }
}

} // namespace

CaptureSession::CaptureSession(Services services, rx::Scheduler& scheduler, WallClock wallClock)
    : services_(std::move(services)), scheduler_(scheduler), wallClock_(std::move(wallClock))
{}

CaptureSession::~CaptureSession()
{
    dispose();
}

void CaptureSession::start()
{
    if (authFollowing_.isActive())
        return;
    authFollowing_ = services_.users->authenticationStateStream()
                         .map([](const AuthenticationState& state) { return state.isAuthenticated(); })
                         .distinct()
                         .listen([this](bool signedIn) {
                             if (signedIn)
                                 signIn();
                             else
                                 signOut();
                         });
}

void CaptureSession::keepDisplayAwakeWith(std::shared_ptr<DisplayWakeLock> wakeLock)
{
    wakeLock_ = std::move(wakeLock);
    if (wakeLock_)
        wakeLock_->setCapturing(scheduled_);
}

void CaptureSession::setScheduled(bool scheduled)
{
    if (scheduled == scheduled_)
        return;
    scheduled_ = scheduled;
    if (wakeLock_)
        wakeLock_->setCapturing(scheduled);
}

void CaptureSession::dispose()
{
    authFollowing_.cancel();
    signOut();
}

void CaptureSession::signIn()
{
    qCDebug(lcCapture) << "CaptureSession: signed in";
    update([](CaptureSessionState& state) { state.signedIn = true; });

    // The user information, tried again by itself after a failure: a computer that starts before its
    // network does must not wait for a click.
    signedIn_ += loadTrigger_.stream()
                     .exhaustMap([this](bool) {
                         const auto loading =
                             resultOf<UserInfo>([users = services_.users] { return users->loadUserInfo(); });
                         return rx::Stream<Result<UserInfo>>([this, loading](const rx::Sink<Result<UserInfo>>& sink) {
                             update([](CaptureSessionState& state) { state.user = UserLoading{}; });
                             sink.add(loading.pipeTo(sink));
                         });
                     })
                     .listen([this](const Result<UserInfo>& result) { onUserState(resultToUserState(result)); });

    // The capture permission; a failed check counts as not allowed.
    signedIn_ += accessTrigger_.stream()
                     .exhaustMap([capturer = services_.capturer](bool) {
                         return resultOf<bool>([capturer] { return capturer->isAccessAllowed(); });
                     })
                     .listen([this](const Result<bool>& result) {
                         const auto* success = result.success();
                         const bool allowed = success && success->result().value_or(false);
                         // Without the permission a capture shows nothing of the screen: nothing runs
                         // until it is back, and the selection, not followed meanwhile, is read again then.
                         update([allowed](CaptureSessionState& state) {
                             state.accessAllowed = allowed;
                             if (!allowed) {
                                 state.selectionKnown = false;
                                 state.selection.reset();
                             }
                         });
                         if (!allowed)
                             cancelSchedule();
                         accessAllowed_.add(allowed);
                     });

    // The selection, once the capture is allowed: refreshed from the service, then every write. Every
    // delivered value counts, also one equal to the last (the store re-delivers every write).
    const auto assets = services_.assets;
    signedIn_ += accessAllowed_.stream()
                     .distinct()
                     .switchMap([assets](bool allowed) {
                         return allowed ? assets->assetCaptureStream() : rx::never<std::optional<AssetCapture>>();
                     })
                     .listen([this](const std::optional<AssetCapture>& selection) {
                         qCDebug(lcCapture).noquote() << "CaptureSession: selection"
                                                      << (selection ? selection->toText() : QStringLiteral("null"));
                         update([&selection](CaptureSessionState& state) {
                             state.selectionKnown = true;
                             state.selection = selection;
                         });
                         selectionDelivered_.add(selection);
                     });

    // The schedule restarts for each selection that stays for a second.
    signedIn_ += selectionDelivered_.stream()
                     .debounce(selectionDebounceMs, scheduler_)
                     .listen([this](const std::optional<AssetCapture>& selection) { restartSchedule(selection); });

    // Live changes of the selected asset, followed once per asset id.
    signedIn_ += selectionDelivered_.stream()
                     .map([](const std::optional<AssetCapture>& selection) {
                         return selection && selection->asset() ? selection->asset()->id() : std::nullopt;
                     })
                     .distinct()
                     .switchMap([assets](const std::optional<QString>& id) {
                         if (!id)
                             return rx::just<std::optional<AssetSubscription>>(std::nullopt);
                         return assets->subscribeAsset(*id);
                     })
                     .listen([this](const std::optional<AssetSubscription>& change) {
                         if (!change)
                             return;
                         if (change->isDeleted()) {
                             qCDebug(lcCapture) << "CaptureSession: the asset was deleted";
                             changeSelection(AssetCaptureParam::Stopped{}, false);
                             return;
                         }
                         qCDebug(lcCapture).noquote()
                             << "CaptureSession: the asset changed:"
                             << (change->asset() ? change->asset()->toText() : QStringLiteral("null"));
                         // An update without an asset keeps the stored one: the change carries no argument.
                         changeSelection(AssetCaptureParam::AssetChanged{change->asset()}, false);
                     });

    Settings& settings = *services_.settings;
    signedIn_ += settings.uploadRetry.valueStream().listen(
        [this](bool on) { update([on](CaptureSessionState& state) { state.uploadRetry = on; }); });
    signedIn_ += settings.uploadBlankFrames.valueStream().listen([this](bool on) {
        services_.capture->setUploadBlankFrames(on);
        update([on](CaptureSessionState& state) { state.uploadBlankFrames = on; });
    });
    signedIn_ += settings.uploadOnlyChanged.valueStream().listen([this](bool on) {
        services_.capture->setUploadOnlyChanged(on);
        update([on](CaptureSessionState& state) { state.uploadOnlyChanged = on; });
    });
    signedIn_ +=
        settings.display.valueStream().listen([this](const DisplayChoice& choice) { applyDisplayChoice(choice); });
    signedIn_ += settings.unsavedStream().listen([this](std::optional<QString> failure) {
        update([&failure](CaptureSessionState& state) { state.settingsUnsaved = std::move(failure); });
    });

    userReloadDelayMs_ = firstRetryMs;
    loadTrigger_.add(true);
    accessTrigger_.add(true);
}

void CaptureSession::signOut()
{
    // Cancelling the schedule cancels a running capture cycle with it.
    signedIn_.clear();
    userReloadTimer_.cancel();
    cancelSchedule();
    lastUploadedAt_.reset();
    accessAllowed_.add(false);
    if (state().signedIn)
        qCDebug(lcCapture) << "CaptureSession: signed out";
    update([](CaptureSessionState& state) { state = CaptureSessionState{}; });
}

void CaptureSession::update(const std::function<void(CaptureSessionState&)>& change)
{
    CaptureSessionState next = state();
    change(next);
    if (next != state())
        state_.add(std::move(next));
}

void CaptureSession::onUserState(const UserState& user)
{
    update([&user](CaptureSessionState& state) { state.user = user; });
    if (std::holds_alternative<UserLoaded>(user)) {
        userReloadDelayMs_ = firstRetryMs;
        // A permission granted meanwhile counts from now on.
        accessTrigger_.add(true);
        return;
    }
    const qint64 delay = userReloadDelayMs_;
    userReloadDelayMs_ = std::min(maxUserReloadMs, userReloadDelayMs_ * 2);
    qCDebug(lcCapture) << "CaptureSession: the user information is loaded again in" << delay << "ms";
    userReloadTimer_ = scheduler_.schedule(delay, [this] { loadTrigger_.add(true); });
}

void CaptureSession::reloadUser()
{
    userReloadTimer_.cancel();
    loadTrigger_.add(true);
}

void CaptureSession::recheckAccess()
{
    accessTrigger_.add(true);
}

void CaptureSession::changeAsset(const Asset& asset)
{
    restartWanted_ = true;
    lastUploadedAt_.reset();
    update([](CaptureSessionState& state) {
        state.latestCapture.reset();
        state.lastCycle.reset();
        state.held.reset();
    });
    changeSelection(AssetCaptureParam::AssetChosen{asset}, true);
}

void CaptureSession::captureNow()
{
    // Asked for by the user, who may not trust what the sign shows: sent even if nothing changed.
    services_.capture->uploadNextCapture();
    restartWanted_ = true;
    changeSelection(AssetCaptureParam::PauseChanged{false}, true);
}

void CaptureSession::pause(bool pause)
{
    if (!pause)
        restartWanted_ = true;
    changeSelection(AssetCaptureParam::PauseChanged{pause}, true);
}

void CaptureSession::stop()
{
    changeSelection(AssetCaptureParam::Stopped{}, true);
}

void CaptureSession::setUploadRetry(bool on)
{
    services_.settings->uploadRetry.set(on);
}

void CaptureSession::setUploadBlankFrames(bool on)
{
    services_.settings->uploadBlankFrames.set(on);
}

void CaptureSession::setUploadOnlyChanged(bool on)
{
    services_.settings->uploadOnlyChanged.set(on);
}

void CaptureSession::setDisplayChoice(const DisplayChoice& choice)
{
    services_.settings->display.set(choice);
}

void CaptureSession::applyDisplayChoice(const DisplayChoice& choice)
{
    // A size learned for the same display and region shows the sign nothing new.
    const DisplayChoice& current = state().display.choice;
    const bool changed = choice.display != current.display || choice.region != current.region;
    services_.capture->setDisplayChoice(choice);
    update([&choice](CaptureSessionState& state) { state.display.choice = choice; });
    refreshDisplay();
    // The sign shows another display, or another part of it, from now on: not only at the next tick.
    if (changed && plan_) {
        restartWanted_ = true;
        restartSchedule(state().selection);
    }
}

void CaptureSession::displaysChanged()
{
    if (!state().signedIn)
        return;
    refreshDisplay();
    // The chosen display may be back: its picture again at once.
    if (state().held && state().held->reason == HoldReason::DisplayMissing)
        screenChanged();
}

void CaptureSession::refreshDisplay()
{
    DisplayPick pick = services_.capture->display();
    QList<DisplayInfo> connected = services_.capture->displays();
    const bool standsIn = services_.capture->primaryStandsIn();
    // The chosen display's size, kept with the choice, so that a region can be checked against it while the
    // display is gone; asked to be saved once per size seen.
    const DisplayChoice& choice = state().display.choice;
    if (choice.display && !pick.missing && !pick.chosenByDesktop && pick.display &&
        choice.displaySize != pick.display->pixels.size() && sizeSaved_ != pick.display->pixels.size()) {
        sizeSaved_ = pick.display->pixels.size();
        DisplayChoice seen = choice;
        seen.displaySize = sizeSaved_;
        services_.settings->display.set(seen);
    }
    update([&](CaptureSessionState& state) {
        state.display.pick = std::move(pick);
        state.display.connected = std::move(connected);
        state.display.primaryStandsIn = standsIn;
    });
}

void CaptureSession::changeSelection(AssetCaptureParam::Change change, bool now)
{
    Setting<std::optional<AssetCapture>>& selection = services_.settings->selection;
    const std::optional<AssetCapture> changed = AssetCaptureParam{std::move(change)}.applyTo(selection.value());
    qCDebug(lcCapture).noquote() << "CaptureSession: selection set:"
                                 << (changed ? changed->toText() : QStringLiteral("null"));
    // Followers see it at once: the state, the live follow, and a second later the schedule, which then
    // finds what it is already doing.
    selection.set(changed);
    // Only while the selection is followed: without the permission nothing runs.
    if (now && state().selectionKnown)
        restartSchedule(state().selection);
}

void CaptureSession::restartSchedule(const std::optional<AssetCapture>& selection)
{
    if (!selection || !selection->asset() || selection->pause()) {
        cancelSchedule();
        return;
    }
    const Asset& asset = *selection->asset();
    qint64 periodMs = 0;
    try {
        periodMs = IntervalCaptureScreenUseCase::periodMs(asset);
    } catch (const std::exception& error) {
        // A bad asset leaves the running schedule alone.
        print(QStringLiteral("CaptureSession: the schedule cannot start: ") + QString::fromUtf8(error.what()));
        return;
    }
    // A live update of the same asset that changes neither the period nor the resolution (a new name, say)
    // keeps the grid: restarting would capture and upload at once, and a service that announced an update
    // for each upload would make that a loop. The next cycle takes the updated asset.
    if (plan_ && !restartWanted_ && plan_->asset.id() == asset.id() && plan_->periodMs == periodMs &&
        plan_->asset.snapshotResolution() == asset.snapshotResolution()) {
        plan_->asset = asset;
        return;
    }
    restartWanted_ = false;
    // The display stays held across the restart.
    cancelSchedule(true);
    const qint64 now = wallClock_();
    plan_ = Plan{asset, periodMs, now};
    setScheduled(true);
    arm(now, false);
}

void CaptureSession::cancelSchedule(bool restarting)
{
    plan_.reset();
    services_.capture->stopFollowingHeld();
    if (!restarting)
        setScheduled(false);
    dueTimer_.cancel();
    // A running cycle finishes its current step and reports nothing more.
    cycle_.cancel();
    cycleRunning_ = false;
    failures_ = 0;
    clearDue();
    update([](CaptureSessionState& state) { state.held.reset(); });
}

void CaptureSession::clearDue()
{
    update([](CaptureSessionState& state) {
        state.nextCaptureAt.reset();
        state.retryScheduled = false;
    });
}

void CaptureSession::arm(qint64 dueAt, bool retry)
{
    dueAt_ = dueAt;
    update([dueAt, retry](CaptureSessionState& state) {
        state.nextCaptureAt = dueAt;
        state.retryScheduled = retry;
    });
    // The scheduler's clock stands still while the computer sleeps; resumed() arms it again.
    dueTimer_ = scheduler_.schedule(std::max<qint64>(0, dueAt - wallClock_()), [this] { onDue(); });
}

void CaptureSession::onDue()
{
    dueTimer_.cancel();
    // The scheduler's timers reach at most about 24.8 days: a longer wait fires early, and is armed again
    // for the rest.
    if (plan_ && dueAt_ > wallClock_()) {
        arm(dueAt_, state().retryScheduled);
        return;
    }
    if (plan_ && !cycleRunning_)
        runCycle();
}

void CaptureSession::runCycle()
{
    cycleRunning_ = true;
    clearDue();
    auto outcome = std::make_shared<Outcome>(Outcome::Succeeded);
    const bool wasBlank = state().held && state().held->reason == HoldReason::Blank;
    cycle_ = services_.capture->cycle(plan_->asset, wasBlank)
                 .listen(
                     [this, outcome](const Screenshot& screenshot) {
                         print(QStringLiteral("CaptureSession: ") + screenshot.toText());
                         const CaptureReport::Status status = statusOf(screenshot);
                         const CaptureReport report{status, screenshot.createMillisecondsSinceEpoch(),
                                                    status == CaptureReport::Status::UploadFailed
                                                        ? services_.capture->lastUploadFailure()
                                                        : QString()};
                         *outcome = report.failed() ? Outcome::Failed : Outcome::Succeeded;
                         if (report.status == CaptureReport::Status::Uploaded)
                             lastUploadedAt_ = report.at;
                         if (state().held)
                             qCWarning(lcCapture) << "the screen shows a picture again";
                         update([&](CaptureSessionState& state) {
                             state.latestCapture = screenshot;
                             state.lastCycle = report;
                             state.held.reset();
                         });
                     },
                     [this, outcome](const rx::Error& error) {
                         try {
                             std::rethrow_exception(error);
                         } catch (const CaptureHeldException& held) {
                             *outcome = Outcome::Held;
                             hold(held.reason());
                             return;
                         } catch (...) {
                         }
                         const QString text = ErrorValue::fromException(error).toText();
                         qCWarning(lcCapture).noquote() << "capture failed:" << text;
                         print(QStringLiteral("CaptureSession: capture failed: ") + text);
                         *outcome = Outcome::Failed;
                         const CaptureReport report{CaptureReport::Status::CaptureFailed, wallClock_(), text};
                         update([&](CaptureSessionState& state) {
                             state.lastCycle = report;
                             state.held.reset();
                         });
                         // The desktop may have taken the permission back (Wayland's portal forgets a refused one):
                         // the screens then ask for it instead of failing at every capture.
                         accessTrigger_.add(true);
                     },
                     [this, outcome] { onCycleEnd(*outcome); });
}

void CaptureSession::hold(HoldReason reason)
{
    const std::optional<CaptureHold>& current = state().held;
    if (current && current->reason == reason)
        return;
    // Once per change, not per look at the screen.
    const QString line = QStringLiteral("CaptureSession: held back (") + holdReasonKey(reason) +
                         QStringLiteral("); the sign keeps its picture");
    qCWarning(lcCapture).noquote() << line;
    print(line);
    const CaptureHold held{reason, wallClock_(), lastUploadedAt_};
    update([&](CaptureSessionState& state) { state.held = held; });
}

void CaptureSession::onCycleEnd(Outcome outcome)
{
    cycleRunning_ = false;
    // Where the desktop chooses the display, the capture is what tells which one it was.
    refreshDisplay();
    if (!plan_)
        return;
    const qint64 now = wallClock_();
    const qint64 regular = nextTickAfter(now);
    if (outcome != Outcome::Held)
        services_.capture->stopFollowingHeld();
    switch (outcome) {
    case Outcome::Succeeded:
        failures_ = 0;
        arm(regular, false);
        return;
    case Outcome::Held: {
        // Looked at again as soon as the screen changes, whatever the period: the sign should get the screen
        // back within a moment of an unlock. An unchanged screen waits for the regular tick.
        const auto look = services_.capture->followHeld(state().held->reason, [this] { drawnWhileHeld(); });
        nextLookFrom_ = look ? now + look->gapMs : 0;
        arm(look ? now + look->pollMs : std::max(regular, now + firstRetryMs), false);
        return;
    }
    case Outcome::Failed:
        break;
    }
    const qint64 pause = firstRetryMs << std::min(failures_, 20);
    ++failures_;
    const bool retry = state().uploadRetry && now + pause < regular;
    // Whatever the period (back to back included), a failed cycle is followed by the retry's pause, up to
    // five minutes: a service that fails every upload must not be asked hundreds of times a minute.
    arm(retry ? now + pause : std::max(regular, now + std::min(pause, maxRetryMs)), retry);
}

void CaptureSession::setManagedProblems(QStringList problems)
{
    update([&problems](CaptureSessionState& state) { state.managedProblems = std::move(problems); });
}

void CaptureSession::screenChanged()
{
    if (!plan_ || cycleRunning_ || !state().held)
        return;
    qCDebug(lcCapture) << "CaptureSession: the screen changed while held back";
    dueTimer_.cancel();
    runCycle();
}

void CaptureSession::drawnWhileHeld()
{
    if (!plan_ || cycleRunning_ || !state().held)
        return;
    // A screen that keeps changing (a clock on a blank page, the window's own drawing) is looked at once a
    // gap, not at each change.
    if (wallClock_() < nextLookFrom_) {
        if (dueAt_ > nextLookFrom_)
            arm(nextLookFrom_, false);
        return;
    }
    screenChanged();
}

qint64 CaptureSession::nextTickAfter(qint64 now)
{
    if (plan_->periodMs == 0)
        return now;
    // A clock set back before the grid's start starts the grid again rather than waiting for it.
    if (now < plan_->anchor)
        plan_->anchor = now;
    return plan_->anchor + ((now - plan_->anchor) / plan_->periodMs + 1) * plan_->periodMs;
}

void CaptureSession::resumed()
{
    if (!plan_ || cycleRunning_ || !dueTimer_.isActive())
        return;
    qCDebug(lcCapture) << "CaptureSession: resumed from sleep";
    if (dueAt_ <= wallClock_())
        onDue();
    else
        arm(dueAt_, state().retryScheduled);
}

} // namespace brevalo
