#include "ui/home/home_view_model.h"

#include "app/launch_at_startup_util.h"
#include "build_settings.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/models/graphql_error_extensions.h"
#include "l10n/l10n.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/colors.h"
#include "ui/common/display_missing_text.h"
#include "ui/common/held_back_text.h"
#include "ui/common/message_catalogue.h"
#include "ui/home/home_bloc.h"
#include "utils/date_time_helper.h"
#include "utils/log_categories.h"

#include <QPointer>

namespace brevalo {

HomeViewModel::HomeViewModel(QObject* parent) : brevalo::ViewModel(parent) {}

// The listenings end with their members, before the state holder (declared first) closes its subjects.
HomeViewModel::~HomeViewModel() = default;

void HomeViewModel::start(const ViewServices& services)
{
    if (!services.homeBloc)
        return;
    lock(services.teamManaged, services.assetManaged, services.uploadBlankFramesManaged,
         services.uploadOnlyChangedManaged, services.displayManaged);
    start(services.homeBloc(), services.launchAtStartup, services.theme);
    if (services.texts)
        connect(services.texts.get(), &MessageCatalogue::changed, this, [this] {
            Q_EMIT textsChanged();
            Q_EMIT selectionChanged();
            Q_EMIT previewChanged();
            Q_EMIT displayChanged();
        });
}

void HomeViewModel::start(std::unique_ptr<HomeBloc> bloc, std::shared_ptr<LaunchAtStartupUtil> launchAtStartup,
                          std::shared_ptr<AppThemeState> theme)
{
    bloc_ = std::move(bloc);
    launchAtStartup_ = std::move(launchAtStartup);
    theme_ = std::move(theme);
    if (theme_)
        connect(theme_.get(), &AppThemeState::changed, this, &HomeViewModel::previewChanged);

    user_.follow(bloc_->userStateStream(), this, &HomeViewModel::userChanged);
    access_.follow(
        bloc_->captureAccessAllowedStream(), [](bool allowed) { return std::optional<bool>(allowed); }, this,
        &HomeViewModel::selectionChanged);
    capture_.follow(bloc_->assetCaptureStream(), this, &HomeViewModel::selectionChanged);
    selected_.follow(bloc_->assetSelectedStream(), this, &HomeViewModel::selectionChanged);
    preview_.follow(bloc_->currentCaptureImageStream(), this, &HomeViewModel::previewChanged);
    report_.follow(bloc_->captureReportStream(), this, &HomeViewModel::previewChanged);
    held_.follow(bloc_->captureHoldStream(), this, &HomeViewModel::previewChanged);
    settingsUnsaved_.follow(bloc_->settingsUnsavedStream(), this, &HomeViewModel::settingsUnsavedChanged);
    uploadRetry_.follow(
        bloc_->uploadRetryStream(), [](bool on) { return std::optional<bool>(on); }, this,
        &HomeViewModel::uploadRetryChanged);
    uploadBlankFrames_.follow(
        bloc_->uploadBlankFramesStream(), [](bool on) { return std::optional<bool>(on); }, this,
        &HomeViewModel::uploadRetryChanged);
    uploadOnlyChanged_.follow(
        bloc_->uploadOnlyChangedStream(), [](bool on) { return std::optional<bool>(on); }, this,
        &HomeViewModel::uploadRetryChanged);
    display_.follow(bloc_->displayStream(), this, &HomeViewModel::displayChanged);
    team_.follow(bloc_->teamStream(), this, &HomeViewModel::teamsChanged);
    options_.follow(
        bloc_->appOptionsStream(), [](const AppOptions& options) { return std::optional<AppOptions>(options); }, this,
        &HomeViewModel::themeModeChanged);
    // The drawer's team list comes from the user information.
    connect(this, &HomeViewModel::userChanged, this, &HomeViewModel::teamsChanged);

    // Queued: the session may already know that nothing is selected while the page is still being put
    // on the stack, which cannot take a push then.
    signals_.connect(
        bloc_->showSelectAssetStream(), [](bool) { return 0; }, this,
        [](HomeViewModel* self, int) {
            if (!self->assetLocked())
                QMetaObject::invokeMethod(self, &HomeViewModel::selectAssetRequested, Qt::QueuedConnection);
        });
    signals_.connect(
        bloc_->assetChosenStream(), [](bool) { return 0; }, this,
        [](HomeViewModel* self, int) { Q_EMIT self->assetChosen(); });
    // A failed sign-out shows the general error; a successful one shows nothing here: the root view
    // replaces the page.
    signals_.connect(
        bloc_->messageStream().where(
            [](const LogoutResult& result) { return std::holds_alternative<LogoutError>(result); }),
        [](const LogoutResult&) { return S::current().commonError(); }, this, &HomeViewModel::errorMessage);

    if (launchAtStartup_ && launchAtStartup_->isSupport())
        readAutostart();
}

const UserInfo* HomeViewModel::userInfo() const
{
    const auto* loaded = std::get_if<UserLoaded>(&user_.value());
    return loaded ? &loaded->userInfo : nullptr;
}

bool HomeViewModel::noTeam() const
{
    const auto* failed = std::get_if<UserError>(&user_.value());
    return failed && failed->error.is<NoTeamException>();
}

QString HomeViewModel::errorPageText() const
{
    if (noTeam())
        return S::current().noTeam();
    // The service's own words where it gave some.
    if (const auto* failed = std::get_if<UserError>(&user_.value()))
        if (const auto* graphql = failed->error.as<GraphqlException>())
            if (const auto* extensions = graphql->error().as<GraphqlErrorExtensions>())
                if (const auto message = extensions->message(); message && !message->isEmpty())
                    return *message;
    return S::current().commonError();
}

bool HomeViewModel::tryAgainVisible() const
{
    return !noTeam();
}

QString HomeViewModel::userName() const
{
    const UserInfo* user = userInfo();
    return user ? user->profile().name().value_or(QString()) : QString();
}

QString HomeViewModel::userEmail() const
{
    const UserInfo* user = userInfo();
    return user ? user->profile().email().value_or(QString()) : QString();
}

HomeViewModel::Body HomeViewModel::body() const
{
    const std::optional<bool>& access = access_.value();
    if (!access)
        return Body::Empty;
    if (!*access)
        return Body::PermissionDenied;
    return selected_.value() ? Body::AssetDetail : Body::SelectAsset;
}

bool HomeViewModel::actionsVisible() const
{
    const auto& capture = capture_.value();
    return access_.value().value_or(false) && capture && capture->asset();
}

bool HomeViewModel::paused() const
{
    const auto& capture = capture_.value();
    return capture && capture->pause();
}

QString HomeViewModel::pauseText() const
{
    return paused() ? S::current().resume() : S::current().pause();
}

QColor HomeViewModel::pauseColor() const
{
    return QColor::fromRgba(paused() ? Colors::successColor : Colors::warningColor);
}

QString HomeViewModel::bodyText() const
{
    return body() == Body::PermissionDenied ? S::current().requestPermissionDesc() : S::current().selectAssetDesc();
}

QString HomeViewModel::bodyActionText() const
{
    return body() == Body::PermissionDenied ? S::current().requestAccess() : S::current().selectAsset();
}

QString HomeViewModel::capturingText() const
{
    const auto& asset = selected_.value();
    return asset ? S::current().assetCapturingDesc(asset->name().value_or(QStringLiteral("null"))) : QString();
}

QString HomeViewModel::assetInfoText() const
{
    const auto& asset = selected_.value();
    return asset ? assetInfo(*asset) : QString();
}

QString HomeViewModel::assetInfo(const Asset& asset)
{
    return S::current().assetInfo(asset.snapshotDuration(),
                                  asset.snapshotResolution().value_or(QStringLiteral("null")));
}

QUrl HomeViewModel::previewSource() const
{
    const auto& shot = preview_.value();
    return shot ? QUrl::fromLocalFile(shot->path()) : QUrl();
}

QString HomeViewModel::capturedText() const
{
    const auto& shot = preview_.value();
    if (!shot)
        return {};
    const QString time =
        DateTimeHelper::getDateTimeFormatFromMilliseconds(shot->createMillisecondsSinceEpoch()).value_or(QString());
    return S::current().lastCaptured(time) + QStringLiteral(" - ");
}

QString HomeViewModel::statusText() const
{
    if (const auto& held = held_.value())
        return heldBackText(*held);
    const auto& report = report_.value();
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

QString HomeViewModel::settingsUnsavedText() const
{
    return settingsUnsaved_.value() ? S::current().settingsUnsaved() : QString();
}

QColor HomeViewModel::statusColor() const
{
    const auto& report = report_.value();
    const auto& hold = held_.value();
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

bool HomeViewModel::teamRowVisible() const
{
    return userInfo() && team_.value().has_value();
}

QStringList HomeViewModel::teamNames() const
{
    QStringList names;
    if (const UserInfo* user = userInfo())
        for (const Team& team : user->teams())
            names << team.name().value_or(QString());
    return names;
}

int HomeViewModel::teamIndex() const
{
    const UserInfo* user = userInfo();
    const auto& current = team_.value();
    if (!user || !current)
        return -1;
    const QList<Team> teams = user->teams();
    for (int i = 0; i < teams.size(); ++i)
        if (teams.at(i).id() == current->id())
            return i;
    return -1;
}

int HomeViewModel::themeModeIndex() const
{
    const auto& options = options_.value();
    if (!options)
        return -1;
    return int(options->themeMode().value_or(ThemeMode::System));
}

HomeViewModel::DisplayEntries HomeViewModel::displayEntries() const
{
    DisplayEntries entries;
    const QList<DisplayInfo>& connected = display_.value().connected;
    if (connected.isEmpty())
        return entries;
    entries.names << S::current().primaryDisplay();
    entries.identities << std::nullopt;
    for (const DisplayInfo& display : connected) {
        entries.names << S::current().displayEntry(displayName(display.identity), display.pixels.width(),
                                                   display.pixels.height());
        entries.identities << display.identity;
    }
    const std::optional<DisplayIdentity>& chosen = display_.value().choice.display;
    const DisplayPick pick = pickDisplay(connected, chosen);
    if (!chosen) {
        entries.index = 0;
    } else if (!pick.missing && pick.display) {
        entries.index = int(entries.identities.indexOf(std::optional<DisplayIdentity>(pick.display->identity)));
    } else {
        // Shown as chosen, so that the list says what the user asked for and that it is missing.
        entries.names << S::current().displayNotConnected(displayName(*chosen));
        entries.identities << chosen;
        entries.index = int(entries.identities.size()) - 1;
    }
    return entries;
}

QString HomeViewModel::displayDesktopText() const
{
    // Where neither the program nor the desktop chooses (the main display alone), nothing is said.
    if (displayChoosable() || !display_.value().pick.chosenByDesktop)
        return {};
    const std::optional<DisplayInfo>& shared = display_.value().pick.display;
    if (!shared)
        return S::current().displayChosenByDesktop();
    return S::current().displaySharedByDesktop(shared->pixels.width(), shared->pixels.height(), shared->pixels.x(),
                                               shared->pixels.y());
}

QString HomeViewModel::displayNote() const
{
    return displayMissingText(display_.value().choice, display_.value().pick);
}

QString HomeViewModel::versionText() const
{
    return S::current().version(QString::fromLatin1(build::version));
}

void HomeViewModel::setWindowActive(bool active)
{
    if (active == windowActive_)
        return;
    windowActive_ = active;
    Q_EMIT windowActiveChanged();
    if (active && bloc_)
        bloc_->windowFocused();
}

void HomeViewModel::takeScreenshot()
{
    if (bloc_)
        bloc_->takeScreenshot();
}

void HomeViewModel::selectAsset()
{
    if (bloc_ && !assetLocked_)
        bloc_->selectAsset();
}

void HomeViewModel::togglePause()
{
    if (bloc_)
        bloc_->pauseCapture(!paused());
}

void HomeViewModel::stop()
{
    if (bloc_ && !assetLocked_)
        bloc_->stopCapture();
}

void HomeViewModel::requestAccess()
{
    if (bloc_)
        bloc_->requestCaptureAccess();
}

void HomeViewModel::retryLoadUser()
{
    if (bloc_)
        bloc_->retryLoadUser();
}

void HomeViewModel::logout()
{
    if (bloc_)
        bloc_->logout();
}

void HomeViewModel::chooseTeam(int index)
{
    const UserInfo* user = userInfo();
    if (!bloc_ || teamLocked_ || !user || index < 0 || index >= user->teams().size())
        return;
    // Looked up by id, as the drop-down identifies its entries.
    if (const auto team = user->getTeamById(user->teams().at(index).id()))
        bloc_->changeTeam(*team);
}

void HomeViewModel::chooseThemeMode(int index)
{
    if (bloc_ && index >= int(ThemeMode::System) && index <= int(ThemeMode::Dark))
        bloc_->changeThemeMode(ThemeMode(index));
}

void HomeViewModel::setUploadRetry(bool on)
{
    if (bloc_)
        bloc_->setUploadRetry(on);
}

void HomeViewModel::setUploadBlankFrames(bool on)
{
    if (bloc_ && !uploadBlankFramesLocked_)
        bloc_->setUploadBlankFrames(on);
}

void HomeViewModel::setUploadOnlyChanged(bool on)
{
    if (bloc_ && !uploadOnlyChangedLocked_)
        bloc_->setUploadOnlyChanged(on);
}

void HomeViewModel::chooseDisplay(int index)
{
    if (!bloc_ || displayLocked_)
        return;
    const DisplayEntries entries = displayEntries();
    if (index >= 0 && index < entries.identities.size())
        bloc_->chooseDisplay(entries.identities.at(index));
}

void HomeViewModel::setAutostart(bool on)
{
    if (launchAtStartup_)
        applyAutostart(on);
}

QCoro::Task<> HomeViewModel::applyAutostart(bool on)
{
    const auto util = launchAtStartup_;
    const QPointer<HomeViewModel> self(this);
    auto enabling = util->enable(on);
    co_await enabling;
    if (self)
        co_await readAutostart();
}

// Reads the state again and redraws the entry; the page may be gone by the time the answer comes.
QCoro::Task<> HomeViewModel::readAutostart()
{
    const auto util = launchAtStartup_;
    const QPointer<HomeViewModel> self(this);
    auto reading = util->isEnable();
    const std::optional<bool> on = co_await reading;
    if (!self)
        co_return;
    autostart_ = on;
    Q_EMIT autostartChanged();
}

void HomeViewModel::changeAsset(const Asset& asset)
{
    if (bloc_)
        bloc_->changeAsset(asset);
}

void HomeViewModel::changeAsset(const AssetChoice& choice)
{
    if (choice.asset())
        changeAsset(*choice.asset());
}

} // namespace brevalo
