#include "app/managed_choice.h"

#include "app/command_desk.h"
#include "data/local/settings.h"
#include "domain/capture_session.h"
#include "l10n/l10n.h"
#include "utils/log_categories.h"
#include "utils/secret_masker.h"
#include "utils/streams/scheduler.h"

#include <cstdio>

namespace brevalo {
namespace {

// A refusal that says the name matches nothing, as opposed to one that says nothing could be asked (no
// network, signed out): only the first is the file's problem.
std::optional<QString> unmatched(const CommandDesk::Json& reply)
{
    if (reply.value("ok", false) || reply.value("unreachable", false))
        return std::nullopt;
    const QString error = CommandDesk::argument(reply, "error");
    if (!error.startsWith(QLatin1String("no ")))
        return std::nullopt;
    return error;
}

QString problem(const QString& file, const char* key, const QString& what)
{
    return file + QStringLiteral(": \"") + QLatin1String(key) + QStringLiteral("\": ") + what;
}

// Chooses the managed team and asset where the stored ones differ; the problems found on the way.
QCoro::Task<QStringList> applyManaged(std::shared_ptr<CommandDesk> desk, std::shared_ptr<Settings> settings,
                                      ManagedChoice::Managed managed, std::optional<Asset> selected)
{
    QStringList problems;
    if (managed.team) {
        const std::optional<Team> stored = settings->team.value();
        if (!stored || !CommandDesk::designates(stored->id(), stored->name(), *managed.team)) {
            auto choosing = desk->chooseTeamAnyway(*managed.team);
            const CommandDesk::Json reply = co_await choosing;
            qCInfo(lcApp).noquote() << "the managed team:" << QString::fromStdString(reply.dump());
            if (const std::optional<QString> none = unmatched(reply))
                problems << problem(managed.file, "team", *none);
        }
    }
    if (managed.asset && !(selected && CommandDesk::designates(selected->id(), selected->name(), *managed.asset))) {
        auto choosing = desk->chooseAssetAnyway(*managed.asset);
        const CommandDesk::Json reply = co_await choosing;
        qCInfo(lcApp).noquote() << "the managed asset:" << QString::fromStdString(reply.dump());
        if (const std::optional<QString> none = unmatched(reply))
            problems << problem(managed.file, "asset", *none);
    }
    co_return problems;
}

} // namespace

ManagedChoice::ManagedChoice(std::shared_ptr<CaptureSession> session, std::shared_ptr<CommandDesk> desk,
                             std::shared_ptr<Settings> settings, Managed managed, rx::Scheduler& scheduler)
    : session_(std::move(session)), desk_(std::move(desk)), settings_(std::move(settings)),
      managed_(std::move(managed)), scheduler_(scheduler)
{}

ManagedChoice::~ManagedChoice()
{
    *alive_ = false;
    following_.cancel();
    handing_.cancel();
}

void ManagedChoice::start()
{
    if (!managed_.team && !managed_.asset && !managed_.display)
        return;
    following_ = session_->stateStream().listen([this](const CaptureSessionState& state) { onState(state); });
}

void ManagedChoice::onState(const CaptureSessionState& state)
{
    if (!state.signedIn) {
        applied_ = false;
        choiceProblems_.clear();
    } else if (!applied_ && std::holds_alternative<UserLoaded>(state.user) && state.selectionKnown) {
        applied_ = true;
        const std::optional<Asset> selected = state.selection ? state.selection->asset() : std::nullopt;
        applyManaged(desk_, settings_, managed_, selected)
            .then(
                [this, alive = alive_](const QStringList& problems) {
                    if (!*alive)
                        return;
                    choiceProblems_ = problems;
                    publish(session_->state());
                },
                [](const std::exception& error) {
                    qCWarning(lcApp) << "the managed team or asset could not be applied:" << error.what();
                });
    }
    publish(state);
}

void ManagedChoice::publish(const CaptureSessionState& state)
{
    QStringList problems = choiceProblems_;
    // A display of that name that is not connected matches nothing here, for now: a misspelt name looks
    // like that too, and tells the administrator what the displays are.
    const DisplayPick& pick = state.display.pick;
    if (managed_.display && managed_.display->compare(QLatin1String("primary"), Qt::CaseInsensitive) != 0 &&
        pick.missing && !pick.chosenByDesktop) {
        QStringList names;
        for (const DisplayInfo& display : state.display.connected)
            names << displayName(display.identity);
        problems << problem(
            managed_.file, "display",
            QStringLiteral("no display \"%1\" is connected; the displays are: %2")
                .arg(*managed_.display, names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
    }
    for (const QString& line : problems) {
        if (told_.contains(line))
            continue;
        told_ << line;
        qCWarning(lcApp).noquote() << "the managed configuration:" << line;
        writeMaskedLine(stderr, S::current().appName() + QStringLiteral(": ") + line);
    }
    if (problems != state.managedProblems)
        handing_ = scheduler_.schedule(0, [this, problems] { session_->setManagedProblems(problems); });
    else
        handing_.cancel();
}

} // namespace brevalo
