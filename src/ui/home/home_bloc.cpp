#include "ui/home/home_bloc.h"

#include "capture/screen_capturer_repository.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/settings.h"
#include "data/models/graphql_error_extensions.h"
#include "data/repositories/user_repository.h"
#include "domain/use_case_callable.h"
#include "l10n/l10n.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/colors.h"
#include "ui/common/display_missing_text.h"
#include "ui/common/held_back_text.h"
#include "ui/common/message_catalogue.h"
#include "ui/common/view_services.h"
#include "utils/date_time_helper.h"
#include "utils/log_categories.h"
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

HomeBloc::HomeBloc(QObject* parent) : ViewModel(parent), drawer_(new HomeDrawer(*this)) {}

HomeBloc::HomeBloc(std::shared_ptr<UserRepository> users, std::shared_ptr<ScreenCapturerRepository> capturer,
                   std::shared_ptr<Settings> settings, std::shared_ptr<CaptureSession> session, QObject* parent)
    : HomeBloc(parent)
{
    start(std::move(users), std::move(capturer), std::move(settings), std::move(session));
}

HomeBloc::~HomeBloc()
{
    dispose();
}

void HomeBloc::start(const ViewServices& services)
{
    assetLocked_ = services.settings && services.settings->selection.managedBy();
    Q_EMIT lockedChanged();
    drawer_->start(services);
    theme_ = services.theme;
    if (theme_)
        connect(theme_.get(), &AppThemeState::changed, this, &HomeBloc::previewChanged);
    if (services.texts)
        connect(services.texts.get(), &MessageCatalogue::changed, this, [this] {
            Q_EMIT selectionChanged();
            Q_EMIT previewChanged();
            Q_EMIT displayChanged();
        });
    if (services.startHome)
        services.startHome(*this);
}

void HomeBloc::start(std::shared_ptr<UserRepository> users, std::shared_ptr<ScreenCapturerRepository> capturer,
                     std::shared_ptr<Settings> settings, std::shared_ptr<CaptureSession> session)
{
    session_ = std::move(session);
    settings_ = std::move(settings);
    // A page shows fresh information: the profile loads again (unless a load runs) and the permission is
    // checked again, as either may have changed while no page showed them. Asked before the page listens,
    // so that it never takes the user of an earlier page for this one's.
    session_->reloadUser();
    session_->recheckAccess();
    // A second press while a sign-out runs is ignored.
    message_ = logout_.stream()
                   .exhaustMap([users](bool) { return resultOf<void>([users] { return users->logout(); }); })
                   .map(&resultToLogoutMessage)
                   .share();
    teamStream_ = settings_->team.stream();
    appOptionsStream_ = settings_->appOptions.valueStream();
    // Where the request waits for the user's answer (the desktop's screen choice on Wayland), the answer is
    // there when it ends: the permission is checked again then.
    subscriptions_ +=
        accessRequest_.stream()
            .exhaustMap([capturer](bool) { return resultOf<void>([capturer] { return capturer->requestAccess(); }); })
            .listen([session = session_](const Result<VoidParams>&) { session->recheckAccess(); });

    // What the page shows: the session's state as one value, the team and the options beside it.
    drawer_->follow(session_, teamStream(), appOptionsStream());
    stateListening_ = session_->stateStream().listen([this](const CaptureSessionState& state) { setState(state); });
    // Queued: the session may already know that nothing is selected while the page is still being put
    // on the stack, which cannot take a push then.
    signals_.connect(
        showSelectAssetStream(), [](bool) { return 0; }, this,
        [](HomeBloc* self, int) {
            if (!self->assetLocked())
                QMetaObject::invokeMethod(self, &HomeBloc::selectAssetRequested, Qt::QueuedConnection);
        });
    signals_.connect(assetChosenStream(), this, &HomeBloc::assetChosen);
    // A failed sign-out shows the general error; a successful one shows nothing here: the root view
    // replaces the page.
    signals_.connect(
        messageStream().where([](const LogoutResult& result) { return std::holds_alternative<LogoutError>(result); }),
        [](const LogoutResult&) { return S::current().commonError(); }, this, &HomeBloc::errorMessage);
}

void HomeBloc::setState(const CaptureSessionState& state)
{
    const CaptureSessionState previous = std::exchange(state_, state);
    drawer_->setState(state);
    if (previous.user != state.user)
        Q_EMIT userChanged();
    if (previous.accessAllowed != state.accessAllowed || previous.selectionKnown != state.selectionKnown ||
        previous.selection != state.selection)
        Q_EMIT selectionChanged();
    if (previous.latestCapture != state.latestCapture || previous.lastCycle != state.lastCycle ||
        previous.held != state.held)
        Q_EMIT previewChanged();
    if (previous.settingsUnsaved.has_value() != state.settingsUnsaved.has_value())
        Q_EMIT settingsUnsavedChanged();
    if (previous.display != state.display)
        Q_EMIT displayChanged();
    if (previous.managedProblems != state.managedProblems)
        Q_EMIT managedProblemsChanged();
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
    if (settings_)
        settings_->appOptions.update([mode](AppOptions& options) { options = options.copyWith(mode); });
}

void HomeBloc::changeTeam(const Team& team)
{
    if (settings_)
        settings_->team.set(team);
}

void HomeBloc::retryLoadUser()
{
    if (session_)
        session_->reloadUser();
}

void HomeBloc::requestCaptureAccess()
{
    accessRequest_.add(true);
}

void HomeBloc::selectAsset()
{
    if (!assetLocked_)
        selectAsset_.add(true);
}

void HomeBloc::changeAsset(const Asset& asset)
{
    if (session_)
        session_->changeAsset(asset);
}

void HomeBloc::changeAsset(const AssetChoice& choice)
{
    if (choice.asset())
        changeAsset(*choice.asset());
}

void HomeBloc::takeScreenshot()
{
    if (session_)
        session_->captureNow();
}

void HomeBloc::pauseCapture(bool pause)
{
    if (session_)
        session_->pause(pause);
}

void HomeBloc::stopCapture()
{
    if (session_ && !assetLocked_)
        session_->stop();
}

void HomeBloc::windowFocused()
{
    if (session_)
        session_->recheckAccess();
}

void HomeBloc::setWindowActive(bool active)
{
    if (active == windowActive_)
        return;
    windowActive_ = active;
    Q_EMIT windowActiveChanged();
    if (active)
        windowFocused();
}

void HomeBloc::dispose()
{
    drawer_->stop();
    stateListening_.cancel();
    subscriptions_.clear();
    logout_.close();
    selectAsset_.close();
    accessRequest_.close();
}

std::optional<AssetCapture> HomeBloc::selection() const
{
    return state_.selectionKnown ? state_.selection : std::nullopt;
}

std::optional<Asset> HomeBloc::selectedAsset() const
{
    const auto capture = selection();
    return capture ? capture->asset() : std::nullopt;
}

bool HomeBloc::noTeam() const
{
    const auto* failed = std::get_if<UserError>(&state_.user);
    return failed && failed->error.is<NoTeamException>();
}

QString HomeBloc::errorPageText() const
{
    if (noTeam())
        return S::current().noTeam();
    // The service's own words where it gave some.
    if (const auto* failed = std::get_if<UserError>(&state_.user))
        if (const auto* graphql = failed->error.as<GraphqlException>())
            if (const auto* extensions = graphql->error().as<GraphqlErrorExtensions>())
                if (const auto message = extensions->message(); message && !message->isEmpty())
                    return *message;
    return S::current().commonError();
}

bool HomeBloc::tryAgainVisible() const
{
    return !noTeam();
}

HomeBloc::Body HomeBloc::body() const
{
    const std::optional<bool>& access = state_.accessAllowed;
    if (!access)
        return Body::Empty;
    if (!*access)
        return Body::PermissionDenied;
    return selectedAsset() ? Body::AssetDetail : Body::SelectAsset;
}

bool HomeBloc::actionsVisible() const
{
    const auto capture = selection();
    return state_.accessAllowed.value_or(false) && capture && capture->asset();
}

bool HomeBloc::paused() const
{
    const auto capture = selection();
    return capture && capture->pause();
}

QString HomeBloc::pauseText() const
{
    return paused() ? S::current().resume() : S::current().pause();
}

QColor HomeBloc::pauseColor() const
{
    return QColor::fromRgba(paused() ? Colors::successColor : Colors::warningColor);
}

QString HomeBloc::bodyText() const
{
    return body() == Body::PermissionDenied ? S::current().requestPermissionDesc() : S::current().selectAssetDesc();
}

QString HomeBloc::bodyActionText() const
{
    return body() == Body::PermissionDenied ? S::current().requestAccess() : S::current().selectAsset();
}

QString HomeBloc::capturingText() const
{
    const auto asset = selectedAsset();
    return asset ? S::current().assetCapturingDesc(asset->name().value_or(QStringLiteral("null"))) : QString();
}

QString HomeBloc::assetInfoText() const
{
    const auto asset = selectedAsset();
    return asset ? assetInfo(*asset) : QString();
}

QString HomeBloc::assetInfo(const Asset& asset)
{
    return S::current().assetInfo(asset.snapshotDuration(),
                                  asset.snapshotResolution().value_or(QStringLiteral("null")));
}

QUrl HomeBloc::previewSource() const
{
    const auto& shot = state_.latestCapture;
    return shot ? QUrl::fromLocalFile(shot->path()) : QUrl();
}

QString HomeBloc::capturedText() const
{
    const auto& shot = state_.latestCapture;
    if (!shot)
        return {};
    const QString time =
        DateTimeHelper::getDateTimeFormatFromMilliseconds(shot->createMillisecondsSinceEpoch()).value_or(QString());
    return S::current().lastCaptured(time) + QStringLiteral(" - ");
}

QString HomeBloc::statusText() const
{
    if (const auto& held = state_.held)
        return heldBackText(*held);
    const auto& report = state_.lastCycle;
    if (!report)
        return {};
    switch (report->status) {
    case CaptureReport::Status::Uploading:
        return S::current().uploading();
    case CaptureReport::Status::Uploaded:
        return S::current().uploadSuccess();
    case CaptureReport::Status::UploadFailed:
        return S::current().uploadFailed();
    case CaptureReport::Status::CaptureFailed:
        return S::current().captureFailedAt(DateTimeHelper::clockTime(report->at));
    }
    return {};
}

QString HomeBloc::settingsUnsavedText() const
{
    return state_.settingsUnsaved ? S::current().settingsUnsaved() : QString();
}

QColor HomeBloc::statusColor() const
{
    const auto& report = state_.lastCycle;
    const auto& hold = state_.held;
    // An unchanged screen is on the sign as it is: as good as an upload.
    if (hold && hold->reason == HoldReason::Unchanged)
        return QColor::fromRgba(Colors::successColor);
    // Held back otherwise is neither a success nor a failure: the sign is fine, the screen shows nothing.
    const bool held = hold.has_value();
    if (!held && report && report->status == CaptureReport::Status::Uploaded)
        return QColor::fromRgba(Colors::successColor);
    if (!held && report && report->failed())
        return QColor::fromRgba(Colors::dangerColor);
    return theme_ ? theme_->body1().color : QColor(Qt::black);
}

QString HomeBloc::displayNote() const
{
    return displayMissingText(state_.display.choice, state_.display.pick, state_.display.primaryStandsIn);
}

} // namespace brevalo
