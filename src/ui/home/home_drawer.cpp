#include "ui/home/home_drawer.h"

#include "app/launch_at_startup_util.h"
#include "build_settings.h"
#include "data/local/settings.h"
#include "l10n/l10n.h"
#include "ui/common/message_catalogue.h"
#include "ui/common/view_services.h"
#include "ui/home/home_bloc.h"
#include "utils/log_categories.h"

#include <QPointer>

namespace brevalo {

HomeDrawer::HomeDrawer(HomeBloc& home) : QObject(&home), home_(home) {}

HomeDrawer::~HomeDrawer()
{
    stop();
}

void HomeDrawer::start(const ViewServices& services)
{
    if (const Settings* settings = services.settings.get()) {
        teamLocked_ = settings->team.managedBy().has_value();
        uploadBlankFramesLocked_ = settings->uploadBlankFrames.managedBy().has_value();
        uploadOnlyChangedLocked_ = settings->uploadOnlyChanged.managedBy().has_value();
        // The display or the region: a region is in the pixels of one display.
        displayLocked_ = settings->display.managedBy().has_value();
    }
    Q_EMIT lockedChanged();
    if (services.texts)
        connect(services.texts.get(), &MessageCatalogue::changed, this, [this] {
            Q_EMIT textsChanged();
            Q_EMIT displayChanged();
        });
    launchAtStartup_ = services.launchAtStartup;
    if (launchAtStartup_ && launchAtStartup_->isSupport())
        readAutostart();
}

void HomeDrawer::follow(std::shared_ptr<CaptureSession> session, const rx::Stream<std::optional<Team>>& team,
                        const rx::Stream<AppOptions>& options)
{
    session_ = std::move(session);
    team_.follow(team, this, &HomeDrawer::teamsChanged);
    options_.follow(
        options, [](const AppOptions& value) { return std::optional<AppOptions>(value); }, this,
        &HomeDrawer::themeModeChanged);
}

void HomeDrawer::stop()
{
    team_.stop();
    options_.stop();
}

void HomeDrawer::setState(const CaptureSessionState& state)
{
    const CaptureSessionState previous = std::exchange(state_, state);
    if (previous.user != state.user) {
        Q_EMIT userChanged();
        // The team list comes from the user information.
        Q_EMIT teamsChanged();
    }
    if (previous.uploadRetry != state.uploadRetry || previous.uploadBlankFrames != state.uploadBlankFrames ||
        previous.uploadOnlyChanged != state.uploadOnlyChanged)
        Q_EMIT switchesChanged();
    if (previous.display != state.display)
        Q_EMIT displayChanged();
}

void HomeDrawer::chooseTeam(int index)
{
    const UserInfo* user = userInfo();
    if (teamLocked_ || !user || index < 0 || index >= user->teams().size())
        return;
    // Looked up by id, as the drop-down identifies its entries.
    if (const auto team = user->getTeamById(user->teams().at(index).id()))
        home_.changeTeam(*team);
}

void HomeDrawer::chooseThemeMode(int index)
{
    if (index >= int(ThemeMode::System) && index <= int(ThemeMode::Dark))
        home_.changeThemeMode(ThemeMode(index));
}

void HomeDrawer::setUploadRetry(bool on)
{
    if (session_)
        session_->setUploadRetry(on);
}

void HomeDrawer::setUploadBlankFrames(bool on)
{
    if (session_ && !uploadBlankFramesLocked_)
        session_->setUploadBlankFrames(on);
}

void HomeDrawer::setUploadOnlyChanged(bool on)
{
    if (session_ && !uploadOnlyChangedLocked_)
        session_->setUploadOnlyChanged(on);
}

void HomeDrawer::chooseDisplay(int index)
{
    const DisplayEntries entries = displayEntries();
    if (!session_ || displayLocked_ || index < 0 || index >= entries.identities.size())
        return;
    DisplayChoice choice = session_->state().display.choice;
    const std::optional<DisplayIdentity>& display = entries.identities.at(index);
    if (choice.display == display)
        return;
    // A region is in the pixels of the display it was set for; the new display's size is learnt once seen.
    choice.display = display;
    choice.region.reset();
    choice.displaySize.reset();
    session_->setDisplayChoice(choice);
}

void HomeDrawer::setAutostart(bool on)
{
    if (launchAtStartup_)
        applyAutostart(on);
}

// Whatever the desktop answers, the box then shows what it has: a change that failed (the box ticked by
// the click, the entry not written) must not read as done.
QCoro::Task<> HomeDrawer::applyAutostart(bool on)
{
    const auto util = launchAtStartup_;
    const QPointer<HomeDrawer> self(this);
    QString failure;
    try {
        auto enabling = util->enable(on);
        co_await enabling;
    } catch (const std::exception& error) {
        failure = S::current().autostartFailed(QString::fromUtf8(error.what()));
        qCWarning(lcUi) << "launch at login could not be turned" << (on ? "on:" : "off:") << error.what();
    }
    if (!self)
        co_return;
    autostartError_ = failure;
    co_await readAutostart();
}

// Reads the state again and redraws the entry; the page may be gone by the time the answer comes.
QCoro::Task<> HomeDrawer::readAutostart()
{
    const auto util = launchAtStartup_;
    const QPointer<HomeDrawer> self(this);
    std::optional<std::optional<bool>> on;
    try {
        auto reading = util->isEnable();
        on = co_await reading;
    } catch (const std::exception& error) {
        // The box keeps what was last read; told all the same, so that a click's tick goes.
        qCWarning(lcUi) << "launch at login could not be read:" << error.what();
    }
    if (!self)
        co_return;
    if (on)
        autostart_ = *on;
    Q_EMIT autostartChanged();
}

const UserInfo* HomeDrawer::userInfo() const
{
    const auto* loaded = std::get_if<UserLoaded>(&state_.user);
    return loaded ? &loaded->userInfo : nullptr;
}

QString HomeDrawer::userName() const
{
    const UserInfo* user = userInfo();
    return user ? user->profile().name().value_or(QString()) : QString();
}

QString HomeDrawer::userEmail() const
{
    const UserInfo* user = userInfo();
    return user ? user->profile().email().value_or(QString()) : QString();
}

bool HomeDrawer::teamRowVisible() const
{
    return userInfo() && team_.value().has_value();
}

QStringList HomeDrawer::teamNames() const
{
    QStringList names;
    if (const UserInfo* user = userInfo())
        for (const Team& team : user->teams())
            names << team.name().value_or(QString());
    return names;
}

int HomeDrawer::teamIndex() const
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

int HomeDrawer::themeModeIndex() const
{
    const auto& options = options_.value();
    if (!options)
        return -1;
    return int(options->themeMode().value_or(ThemeMode::System));
}

HomeDrawer::DisplayEntries HomeDrawer::displayEntries() const
{
    DisplayEntries entries;
    const QList<DisplayInfo>& connected = state_.display.connected;
    if (connected.isEmpty())
        return entries;
    entries.names << S::current().primaryDisplay();
    entries.identities << std::nullopt;
    for (const DisplayInfo& display : connected) {
        entries.names << S::current().displayEntry(displayName(display.identity), display.pixels.width(),
                                                   display.pixels.height());
        entries.identities << display.identity;
    }
    const std::optional<DisplayIdentity>& chosen = state_.display.choice.display;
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

QString HomeDrawer::displayDesktopText() const
{
    // Where neither the program nor the desktop chooses (the main display alone), nothing is said.
    if (displayChoosable() || !state_.display.pick.chosenByDesktop)
        return {};
    const std::optional<DisplayInfo>& shared = state_.display.pick.display;
    if (!shared)
        return S::current().displayChosenByDesktop();
    return S::current().displaySharedByDesktop(shared->pixels.width(), shared->pixels.height(), shared->pixels.x(),
                                               shared->pixels.y());
}

QString HomeDrawer::versionText() const
{
    return S::current().version(QString::fromLatin1(build::version));
}

} // namespace brevalo
