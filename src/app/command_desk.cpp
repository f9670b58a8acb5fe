#include "app/command_desk.h"

#include "app/launch_at_startup_util.h"
#include "build_settings.h"
#include "data/exceptions/local_data_source_exception.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/local_data_source.h"
#include "data/local/settings.h"
#include "data/models/display_choice_json.h"
#include "data/models/record/json_text.h"
#include "data/remote/remote_data_source.h"
#include "data/repositories/asset_repository.h"
#include "data/repositories/user_repository.h"
#include "domain/load_select_asset_list_use_case.h"
#include "utils/log_categories.h"

#include <QDateTime>
#include <QRegularExpression>

namespace brevalo {
namespace {

using Json = CommandDesk::Json;

// Beyond any real team: listing stops there rather than paging forever.
constexpr int kMaxAssetPages = 100;
// Where the list of displays is empty: a portal's desktop, or a system whose capture takes the main display.
constexpr const char* kNotChoosable =
    "no display can be chosen here: the desktop asks which one to share (\"Grant Access\"), or the main display is "
    "captured";
// An unknown name is answered with the names that exist, up to this many.
constexpr int kNamesShown = 10;

Json text(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

std::string isoTime(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

const char* statusName(CaptureReport::Status status)
{
    switch (status) {
    case CaptureReport::Status::Uploading:
        return "uploading";
    case CaptureReport::Status::Uploaded:
        return "uploaded";
    case CaptureReport::Status::UploadFailed:
        return "uploadFailed";
    case CaptureReport::Status::CaptureFailed:
        return "captureFailed";
    }
    return "unknown";
}

Json done(Json extra = Json::object())
{
    Json reply = {{"ok", true}};
    for (auto& [key, value] : extra.items())
        reply[key] = value;
    return reply;
}

Json refused(const std::string& error)
{
    return {{"ok", false}, {"error", error}};
}

// A failed verb, by whose fault it is: the service refused (the user's credentials, say), the service could
// not be reached (no network, a server error), the computer's own files (the preferences file cannot be
// written, a full disk), or anything else.
Json failed(const std::exception& error)
{
    if (dynamic_cast<const ResponseException*>(&error))
        return refused("the service refused: " + std::string(error.what()));
    if (dynamic_cast<const RemoteDataSourceException*>(&error)) {
        Json reply = refused("the service could not be reached: " + std::string(error.what()));
        reply["unreachable"] = true;
        return reply;
    }
    if (const auto* local = dynamic_cast<const LocalDataSourceException*>(&error)) {
        Json reply =
            refused(QString(local->messageText() + QStringLiteral(": ") + local->error().toText()).toStdString());
        reply["local"] = true;
        return reply;
    }
    return refused(error.what());
}

// A verb's change of a setting: one that cannot be written fails the verb, since the next start would not
// find it.
template <class T> void keep(const Settings& settings, Setting<T>& row, T value, const QString& failure)
{
    row.set(std::move(value));
    if (!row.saved())
        throw LocalDataSourceException(failure, ErrorValue::of(settings.saveFailure()));
}

std::optional<AssetCapture> changed(const Settings& settings, AssetCaptureParam::Change change)
{
    return AssetCaptureParam{std::move(change)}.applyTo(settings.selection.value());
}

std::string nameList(const QStringList& names)
{
    QStringList shown = names.mid(0, kNamesShown);
    if (names.size() > kNamesShown)
        shown << QStringLiteral("and %1 more").arg(names.size() - kNamesShown);
    return shown.isEmpty() ? std::string("none") : shown.join(QStringLiteral(", ")).toStdString();
}

} // namespace

CommandDesk::CommandDesk(Services services, std::shared_ptr<CaptureSession> session)
    : services_(std::move(services)), session_(std::move(session))
{}

bool CommandDesk::designates(const std::optional<QString>& id, const std::optional<QString>& name,
                             const QString& wanted)
{
    return id == wanted || (name && name->compare(wanted, Qt::CaseInsensitive) == 0);
}

Json CommandDesk::status(bool running, const CaptureSessionState& state, const std::optional<Team>& team,
                         const DisplayChoice& displayChoice, const AppConfig* config)
{
    Json status = Json::object();
    status["running"] = running;
    status["signedIn"] = state.signedIn;
    if (const auto* loaded = std::get_if<UserLoaded>(&state.user))
        status["user"] = {{"name", text(loaded->userInfo.profile().name())},
                          {"email", text(loaded->userInfo.profile().email())}};
    else
        status["user"] = nullptr;
    status["team"] = team ? Json{{"id", text(team->id())}, {"name", text(team->name())}} : Json(nullptr);
    const std::optional<Asset> asset = state.selection ? state.selection->asset() : std::nullopt;
    if (asset) {
        status["asset"] = {{"id", text(asset->id())},
                           {"name", text(asset->name())},
                           {"period", asset->snapshotDuration() ? Json(*asset->snapshotDuration()) : Json(nullptr)},
                           {"resolution", text(asset->snapshotResolution())}};
    } else {
        status["asset"] = nullptr;
    }
    status["paused"] = state.selection && state.selection->pause();
    // False while the desktop has not given (or has taken back) the screen: nothing is captured then.
    status["screenAccess"] = state.accessAllowed ? Json(*state.accessAllowed) : Json(nullptr);
    if (state.lastCycle) {
        status["lastCapture"] = {{"time", isoTime(state.lastCycle->at)},
                                 {"status", statusName(state.lastCycle->status)},
                                 {"failure", state.lastCycle->failure.isEmpty()
                                                 ? Json(nullptr)
                                                 : Json(state.lastCycle->failure.toStdString())}};
    } else {
        status["lastCapture"] = nullptr;
    }
    // Why the sign keeps its picture rather than getting the screen; the desktop's refusal counts too.
    if (state.held)
        status["held"] = holdReasonKey(state.held->reason).toStdString();
    else if (state.accessAllowed == false)
        status["held"] = holdReasonKey(HoldReason::NoPermission).toStdString();
    else
        status["held"] = nullptr;
    // The display the sign gets: the one chosen (null: the primary one), the one the captures take as far
    // as this run knows (null when it does not), and the part of it.
    Json display = Json::object();
    display["chosen"] = displayChoice.display ? Json(displayName(*displayChoice.display).toStdString()) : Json(nullptr);
    const DisplayPick& pick = state.display.pick;
    display["used"] = pick.display ? DisplayChoiceJson::fromDisplay(*pick.display) : Json(nullptr);
    display["missing"] = pick.missing;
    display["region"] = displayChoice.region ? DisplayChoiceJson::fromRect(*displayChoice.region) : Json(nullptr);
    status["display"] = std::move(display);
    // What of the administrator's file matches nothing here, each naming the file and the key.
    Json problems = Json::array();
    for (const QString& problem : state.managedProblems)
        problems.push_back(problem.toStdString());
    status["managedProblems"] = std::move(problems);
    // What this run chose but could not store: it would be gone after a restart.
    status["settingsUnsaved"] = state.settingsUnsaved ? Json(state.settingsUnsaved->toStdString()) : Json(nullptr);
    status["nextCaptureDue"] = state.nextCaptureAt ? Json(isoTime(*state.nextCaptureAt)) : Json(nullptr);
    // Which service the program talks to (the running one's, or the one it would talk to).
    status["service"] = config ? Json{{"serverUrl", config->serverUrl().toStdString()},
                                      {"graphqlUrl", config->graphqlUrl().toStdString()},
                                      {"graphqlWebSocketUrl", config->graphqlWebSocket().toStdString()},
                                      {"uploadUrl", config->uploadUrl().toStdString()}}
                               : Json(nullptr);
    status["version"] = build::version;
    return status;
}

Json CommandDesk::failure(const std::exception& error)
{
    return failed(error);
}

QCoro::Task<QByteArray> CommandDesk::handle(QByteArray command)
{
    Json reply;
    try {
        auto running = perform(parseJsonText(command));
        reply = co_await running;
    } catch (const std::exception& error) {
        reply = failed(error);
    }
    co_return QByteArray::fromStdString(reply.dump());
}

QCoro::Task<CaptureSessionState> CommandDesk::currentState()
{
    if (session_)
        co_return session_->state();
    CaptureSessionState state;
    auto readingToken = services_.local->token();
    state.signedIn = (co_await readingToken).has_value();
    state.selection = services_.settings->selection.value();
    state.selectionKnown = true;
    co_return state;
}

QCoro::Task<std::optional<Json>> CommandDesk::refusedWhenSignedOut()
{
    auto reading = currentState();
    const CaptureSessionState state = co_await reading;
    if (!state.signedIn)
        co_return refused("not signed in");
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> CommandDesk::refusedWithoutAsset()
{
    auto reading = currentState();
    const CaptureSessionState state = co_await reading;
    if (!state.signedIn)
        co_return refused("not signed in");
    if (!state.selection || !state.selection->asset())
        co_return refused("no asset is chosen");
    co_return std::nullopt;
}

QString CommandDesk::argument(const Json& command, const char* key)
{
    return command.is_object() && command.contains(key) && command[key].is_string()
               ? QString::fromStdString(command[key].get<std::string>())
               : QString();
}

const std::vector<CommandDesk::Verb>& CommandDesk::verbs()
{
    using Argument = Verb::Argument;
    using Action = std::function<QCoro::Task<Json>(CommandDesk&, const Json&)>;
    // The same on the instance and on the stored state: the desk knows which it works on.
    const auto fields = [](Verb verb, Action onInstance, Action onStoredState = {}) {
        verb.onStoredState = onStoredState ? onStoredState : onInstance;
        verb.onInstance = std::move(onInstance);
        return verb;
    };
    // In the order they run when given together: set-up first, then the state, then the status.
    static const std::vector<Verb> table = {
        fields(
            {.name = "sign-in",
             .argument = Argument::Text,
             .key = "user",
             .valueName = "user",
             .help = "Sign in as the user; the password is read from standard input. The first sign-in turns "
                     "launch at login on.",
             .usesService = true},
            [](CommandDesk& desk, const Json& command) {
                return desk.adoptSignIn(argument(command, "user"), command.value("token", Json()));
            },
            [](CommandDesk& desk, const Json& command) {
                return desk.signIn(argument(command, "user"), command.value("token", Json()));
            }),
        fields({.name = "team",
                .argument = Argument::Text,
                .key = "team",
                .valueName = "team",
                .help = "Work in the team of this id or name.",
                .usesService = true},
               [](CommandDesk& desk, const Json& command) { return desk.chooseTeam(argument(command, "team")); }),
        fields({.name = "asset",
                .argument = Argument::Text,
                .key = "asset",
                .valueName = "asset",
                .help = "Capture to the screen-capture asset of this id or name.",
                .usesService = true},
               [](CommandDesk& desk, const Json& command) { return desk.chooseAsset(argument(command, "asset")); }),
        fields({.name = "display",
                .argument = Argument::Text,
                .key = "display",
                .valueName = "name|list|primary",
                .help = "Capture the display of this name (list: print the displays; primary: the primary one)."},
               [](CommandDesk& desk, const Json& command) { return desk.chooseDisplay(argument(command, "display")); }),
        fields({.name = "region",
                .argument = Argument::Text,
                .key = "region",
                .valueName = "X,Y,WIDTHxHEIGHT|full",
                .help = "Capture only this part of the display, in its pixels (full: all of it)."},
               [](CommandDesk& desk, const Json& command) { return desk.chooseRegion(argument(command, "region")); }),
        fields({.name = "autostart",
                .argument = Argument::OnOff,
                .key = "on",
                .valueName = "on|off",
                .help = "Turn launch at login on or off."},
               [](CommandDesk& desk, const Json& command) { return desk.launchAtLogin(command["on"].get<bool>()); }),
        fields({.name = "pause", .help = "Pause the captures."},
               [](CommandDesk& desk, const Json&) { return desk.pause(true); }),
        fields({.name = "resume", .help = "Resume the captures."},
               [](CommandDesk& desk, const Json&) { return desk.pause(false); }),
        fields({.name = "capture-now",
                .help = "Capture and upload now (starts the program in the background when it is not running).",
                .startsProgram = true},
               [](CommandDesk& desk, const Json&) { return desk.captureNow(); }),
        fields({.name = "sign-out", .help = "Sign out."},
               [](CommandDesk& desk, const Json&) { return desk.signOut(); }),
        fields({.name = "status", .help = "Print the state as one JSON object."},
               [](CommandDesk& desk, const Json&) { return desk.status(); }),
        fields({.name = "configuration"}, [](CommandDesk& desk, const Json&) { return desk.configuration(); }),
    };
    return table;
}

const CommandDesk::Verb* CommandDesk::verb(std::string_view name)
{
    for (const Verb& entry : verbs())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

QCoro::Task<Json> CommandDesk::perform(Json command)
{
    const QString name = argument(command, "verb");
    // Only the verb: an argument may be a token.
    qCDebug(lcApp) << "command:" << name;
    const Verb* entry = verb(name.toStdString());
    if (!entry)
        co_return refused("unknown command");
    if (entry->argument == Verb::Argument::OnOff && !(command.contains(entry->key) && command[entry->key].is_boolean()))
        co_return refused("unknown command");
    auto performing = session_ ? entry->onInstance(*this, command) : entry->onStoredState(*this, command);
    co_return co_await performing;
}

QCoro::Task<Json> CommandDesk::configuration()
{
    if (!services_.config || !services_.credentials)
        co_return refused("no configuration here");
    co_return done({{"serverUrl", services_.config->serverUrl().toStdString()},
                    {"graphqlUrl", services_.config->graphqlUrl().toStdString()},
                    {"graphqlWebSocketUrl", services_.config->graphqlWebSocket().toStdString()},
                    {"uploadUrl", services_.config->uploadUrl().toStdString()},
                    {"clientId", services_.credentials->id().toStdString()},
                    {"clientSecret", services_.credentials->secret().toStdString()}});
}

std::optional<Json> CommandDesk::managedRefusal(const std::optional<QString>& file, const char* what)
{
    if (!file)
        return std::nullopt;
    return refused(std::string(what) + " is set in " + file->toStdString());
}

QCoro::Task<Json> CommandDesk::status()
{
    auto reading = currentState();
    const CaptureSessionState state = co_await reading;
    co_return status(bool(session_), state, services_.settings->team.value(), services_.settings->display.value(),
                     services_.config.get());
}

QCoro::Task<Json> CommandDesk::signOut()
{
    auto checking = refusedWhenSignedOut();
    if (const std::optional<Json> refusal = co_await checking)
        co_return *refusal;
    auto signingOut = services_.users->logout();
    co_await signingOut;
    co_return done();
}

QCoro::Task<Json> CommandDesk::pause(bool paused)
{
    auto checking = refusedWithoutAsset();
    if (const std::optional<Json> refusal = co_await checking)
        co_return *refusal;
    if (session_) {
        session_->pause(paused);
    } else {
        Settings& settings = *services_.settings;
        keep(settings, settings.selection, changed(settings, AssetCaptureParam::PauseChanged{paused}),
             QStringLiteral("Cannot save asset"));
    }
    co_return done();
}

QCoro::Task<Json> CommandDesk::captureNow()
{
    auto checking = refusedWithoutAsset();
    if (const std::optional<Json> refusal = co_await checking)
        co_return *refusal;
    if (!session_)
        co_return refused("not running");
    session_->captureNow();
    co_return done();
}

QCoro::Task<Json> CommandDesk::requestSignIn(QString user, QString password)
{
    if (user.isEmpty() || password.isEmpty())
        co_return refused("a user name and a password are needed");
    try {
        auto signingIn = services_.remote->requestToken(TokenRequest::password(user, password));
        const Token token = co_await signingIn;
        co_return done({{"user", user.toStdString()}, {"token", token.toJson()}});
    } catch (const std::exception& error) {
        if (!TokenRequest::refusedBy(error))
            throw;
        co_return refused("wrong user name or password");
    }
}

QCoro::Task<Json> CommandDesk::adoptSignIn(QString user, Json tokenJson)
{
    // The password stays with the process it was typed into: a token or nothing.
    if (!tokenJson.is_object())
        co_return refused("a sign-in comes with a token");
    Token token = Token::fromJson(tokenJson);
    auto readingToken = services_.local->token();
    // Another user's profile, team and schedule end with their sign-in: the new one starts afresh.
    if ((co_await readingToken).has_value()) {
        auto signingOut = services_.users->logout();
        co_await signingOut;
    }
    auto saving = services_.local->saveToken(token);
    co_await saving;
    co_return done({{"user", user.toStdString()}});
}

QCoro::Task<Json> CommandDesk::signIn(QString user, Json token)
{
    auto adopting = adoptSignIn(std::move(user), std::move(token));
    const Json adopted = co_await adopting;
    if (!adopted.value("ok", false))
        co_return adopted;
    auto registering = services_.launchAtStartup->registerOnFirstStart(*services_.local);
    co_await registering;
    co_return adopted;
}

QCoro::Task<Json> CommandDesk::launchAtLogin(bool on)
{
    if (!services_.launchAtStartup->isSupport())
        co_return refused("this system has no launch at login");
    auto switching = services_.launchAtStartup->enable(on);
    co_await switching;
    co_return done({{"autostart", on}});
}

QCoro::Task<Json> CommandDesk::chooseTeam(QString wanted)
{
    if (const std::optional<Json> managed = managedRefusal(services_.settings->team.managedBy(), "the team"))
        co_return *managed;
    co_return co_await chooseTeamAnyway(std::move(wanted));
}

QCoro::Task<Json> CommandDesk::chooseTeamAnyway(QString wanted)
{
    auto checking = refusedWhenSignedOut();
    if (const std::optional<Json> refusal = co_await checking)
        co_return *refusal;
    auto loading = services_.users->loadUserInfo();
    const UserInfo user = co_await loading;
    QStringList names;
    for (const Team& team : user.teams()) {
        if (designates(team.id(), team.name(), wanted)) {
            keep(*services_.settings, services_.settings->team, std::optional<Team>(team),
                 QStringLiteral("Cannot save team"));
            co_return done({{"team", {{"id", text(team.id())}, {"name", text(team.name())}}}});
        }
        names << team.name().value_or(team.id());
    }
    co_return refused("no team \"" + wanted.toStdString() + "\"; the teams are: " + nameList(names));
}

QCoro::Task<Json> CommandDesk::chooseAsset(QString wanted)
{
    if (const std::optional<Json> managed = managedRefusal(services_.settings->selection.managedBy(), "the asset"))
        co_return *managed;
    co_return co_await chooseAssetAnyway(std::move(wanted));
}

QCoro::Task<Json> CommandDesk::chooseAssetAnyway(QString wanted)
{
    auto checking = refusedWhenSignedOut();
    if (const std::optional<Json> refusal = co_await checking)
        co_return *refusal;
    // The profile settles the team (the stored one, or the first) that the assets are listed for.
    auto loading = services_.users->loadUserInfo();
    co_await loading;
    QStringList names;
    std::optional<QString> cursor;
    for (int page = 0; page < kMaxAssetPages; ++page) {
        const QueryAsset query = LoadSelectAssetListUseCase::queryFor(SelectAssetNextPage::firstPage());
        auto listing = services_.assets->loadSelectAssets(LoadSelectAssetListUseCase::pageSize, cursor, query);
        const AssetsResult result = co_await listing;
        for (const Asset& asset : result.items().value_or(QList<Asset>())) {
            if (designates(asset.id(), asset.name(), wanted)) {
                if (session_) {
                    session_->changeAsset(asset);
                } else {
                    Settings& settings = *services_.settings;
                    keep(settings, settings.selection, changed(settings, AssetCaptureParam::AssetChosen{asset}),
                         QStringLiteral("Cannot save asset"));
                }
                co_return done({{"asset", {{"id", text(asset.id())}, {"name", text(asset.name())}}}});
            }
            names << asset.name().value_or(asset.id().value_or(QString()));
        }
        const std::optional<PageInfo> info = result.pageInfo();
        if (!info || !info->hasNextPage().value_or(false) || !info->endCursor())
            break;
        cursor = info->endCursor();
    }
    co_return refused("no screen-capture asset \"" + wanted.toStdString() + "\"; the assets are: " + nameList(names));
}

QCoro::Task<Json> CommandDesk::chooseDisplay(QString wanted)
{
    const std::optional<QList<DisplayInfo>> connected = services_.displays ? services_.displays() : std::nullopt;
    const DisplayChoice current = services_.settings->display.value();
    if (wanted == QLatin1String("list")) {
        if (!connected)
            co_return refused("no display is in reach here to list: run it in the desktop session, or while the "
                              "program runs");
        if (connected->isEmpty())
            co_return refused(kNotChoosable);
        const DisplayPick pick = pickDisplay(*connected, current.display);
        Json displays = Json::array();
        for (const DisplayInfo& display : *connected) {
            Json entry = DisplayChoiceJson::fromDisplay(display);
            entry["used"] = pick.display && pick.display->identity == display.identity;
            displays.push_back(std::move(entry));
        }
        co_return done({{"displays", displays}, {"missing", pick.missing}});
    }
    // A managed region is in the pixels of one display: that display stays too.
    if (const std::optional<QString>& file = services_.settings->display.managedBy())
        co_return refused("the display is set in " + file->toStdString());
    if (connected && connected->isEmpty())
        co_return refused(kNotChoosable);
    DisplayChoice next = current;
    if (wanted == QLatin1String("primary")) {
        next.display.reset();
        next.displaySize.reset();
    } else if (connected) {
        const std::optional<DisplayInfo> found = findDisplay(*connected, wanted);
        if (!found) {
            QStringList names;
            for (const DisplayInfo& display : *connected)
                names << display.identity.name;
            co_return refused("no display \"" + wanted.toStdString() + "\"; the displays are: " + nameList(names));
        }
        next.display = found->identity;
        next.displaySize = found->pixels.size();
    } else if (!wanted.isEmpty()) {
        // Nothing here can tell which displays there are (over SSH, say): the name is kept as given, and the
        // program says at its first capture whether it is connected.
        next.display = DisplayIdentity{wanted, {}, {}, {}};
        next.displaySize.reset();
    } else {
        co_return refused("--display takes a display's name, primary or list");
    }
    // A region is in the pixels of the display it was set for.
    if (next.display != current.display)
        next.region.reset();
    keep(*services_.settings, services_.settings->display, next, QStringLiteral("Cannot save the display"));
    co_return done({{"display", next.display ? Json(displayName(*next.display).toStdString()) : Json("primary")},
                    {"region", next.region ? DisplayChoiceJson::fromRect(*next.region) : Json(nullptr)}});
}

QCoro::Task<Json> CommandDesk::chooseRegion(QString wanted)
{
    if (services_.regionManagedBy)
        co_return refused("the region is set in " + services_.regionManagedBy->toStdString());
    DisplayChoice next = services_.settings->display.value();
    if (wanted == QLatin1String("full")) {
        next.region.reset();
    } else {
        static const QRegularExpression form(QStringLiteral(R"(^(\d{1,6}),(\d{1,6}),(\d{1,6})x(\d{1,6})$)"));
        const QRegularExpressionMatch match = form.match(wanted);
        const auto number = [&match](int group) { return match.captured(group).toInt(); };
        if (!match.hasMatch() || number(3) == 0 || number(4) == 0 || number(1) > DisplayChoiceJson::kMaxPixels ||
            number(2) > DisplayChoiceJson::kMaxPixels || number(3) > DisplayChoiceJson::kMaxPixels ||
            number(4) > DisplayChoiceJson::kMaxPixels)
            co_return refused("--region takes X,Y,WIDTHxHEIGHT in the display's pixels (such as 0,0,1920x1080), "
                              "or full");
        const QRect region(number(1), number(2), number(3), number(4));
        const std::optional<QList<DisplayInfo>> connected = services_.displays ? services_.displays() : std::nullopt;
        const DisplayPick pick = connected ? pickDisplay(*connected, next.display) : DisplayPick{};
        // The region is for the chosen display, also while it is not connected: the size it had when it was
        // last seen, where known, and never the display that a capture would take meanwhile.
        std::optional<std::pair<DisplayIdentity, QSize>> against;
        if (pick.missing || (!pick.display && next.display)) {
            if (next.displaySize)
                against = std::make_pair(*next.display, *next.displaySize);
        } else if (pick.display) {
            against = std::make_pair(pick.display->identity, pick.display->pixels.size());
        }
        if (against && !QRect(QPoint(), against->second).contains(region))
            co_return refused("the " + regionOutsideText(region, against->first, against->second).toStdString());
        next.region = region;
    }
    keep(*services_.settings, services_.settings->display, next, QStringLiteral("Cannot save the display"));
    co_return done({{"region", next.region ? DisplayChoiceJson::fromRect(*next.region) : Json(nullptr)}});
}

} // namespace brevalo
