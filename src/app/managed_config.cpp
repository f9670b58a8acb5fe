#include "app/managed_config.h"

#include "data/models/display_choice_json.h"
#include "data/models/record/json_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <iterator>

#if !defined(Q_OS_WIN)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace brevalo {
namespace {

// The file's keys and the environment variables they stand for.
const std::pair<const char*, const char*> keys[] = {
    {"serverUrl", "BREVALO_SERVER_URL"},
    {"graphqlUrl", "BREVALO_GRAPHQL_URL"},
    {"graphqlWebSocketUrl", "BREVALO_GRAPHQL_WS_URL"},
    {"uploadUrl", "BREVALO_UPLOAD_URL"},
    {"clientId", "BREVALO_CLIENT_ID"},
    {"clientSecret", "BREVALO_CLIENT_SECRET"},
    {"team", nullptr},
    {"asset", nullptr},
    {"uploadBlankFrames", nullptr},
    {"uploadOnlyChanged", nullptr},
    {"maxUnchangedMinutes", nullptr},
    {"ignoreAreas", nullptr},
    {"display", nullptr},
    {"region", nullptr},
    {"missingDisplay", nullptr},
};

// The keys whose value is true or false rather than a text.
bool isSwitch(const std::string& key)
{
    return key == "uploadBlankFrames" || key == "uploadOnlyChanged";
}

// A week: an unchanged screen is sent at least that often.
constexpr qint64 maxUnchangedMinutesLimit = 7 * 24 * 60;

// "ignoreAreas": [{"x": 1700, "y": 0, "width": 220, "height": 60}, ...], in the screen's pixels.
QList<QRect> readIgnoreAreas(const Json& value, const std::string& where)
{
    const std::string wrong = where + ": \"ignoreAreas\" must be a list of {\"x\", \"y\", \"width\", \"height\"} in "
                                      "pixels, with a width and a height above 0";
    if (!value.is_array() || value.size() > 64)
        throw ConfigError(wrong);
    QList<QRect> areas;
    for (const Json& area : value) {
        const std::optional<QRect> rect = DisplayChoiceJson::toRect(area);
        if (!rect)
            throw ConfigError(wrong);
        areas << *rect;
    }
    return areas;
}

const char* keyFor(const char* variable)
{
    for (const auto& [key, name] : keys)
        if (name && std::string_view(name) == variable)
            return key;
    return nullptr;
}

const QString relativePath = QStringLiteral("Brevalo/brevalo_screen_capture.json");

} // namespace

QString ManagedConfig::systemPath()
{
#if defined(Q_OS_WIN)
    const QString folder = qEnvironmentVariable("ProgramData");
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(relativePath);
    return QFile::exists(path) ? path : QString();
#elif defined(Q_OS_MACOS)
    const QString path = QStringLiteral("/Library/Application Support/") + relativePath;
    return QFile::exists(path) ? path : QString();
#else
    // The system folders of the XDG base directories, without the user's own.
    QString folders = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (folders.isEmpty())
        folders = QStringLiteral("/etc/xdg");
    for (const QString& folder : folders.split(u':', Qt::SkipEmptyParts)) {
        // The base directory rules ignore a relative entry: it would name a folder under wherever the
        // program happened to be started.
        if (QDir::isRelativePath(folder))
            continue;
        const QString path = QDir(folder).filePath(relativePath);
        if (QFile::exists(path))
            return path;
    }
    return {};
#endif
}

ManagedConfig ManagedConfig::load(const QString& path)
{
    ManagedConfig config;
    config.path_ = path;
    if (path.isEmpty())
        return config;
    const std::string where = QDir::toNativeSeparators(path).toStdString();
    QFile file(path);
#if !defined(Q_OS_WIN)
    // Opened without waiting (a FIFO in its place would hold the start and every verb until someone writes
    // to it), then judged by what was opened, not by a look at the path before: only a regular file is read,
    // and only one that the administrator (or, for a test of one's own, the user running the program) may
    // have written, as the file sets where the password goes.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw ConfigError(where + " cannot be read: " + std::strerror(errno));
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw ConfigError(where + " is not a regular file: it is not used");
    }
    if (status.st_uid != 0 && status.st_uid != geteuid()) {
        ::close(descriptor);
        throw ConfigError(where + " belongs to user " + std::to_string(status.st_uid) +
                          ", not to root: it is not used");
    }
    if ((status.st_mode & S_IWOTH) != 0 || ((status.st_mode & S_IWGRP) != 0 && status.st_gid != 0)) {
        ::close(descriptor);
        throw ConfigError(where + " can be changed by other users: it is not used");
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw ConfigError(where + " cannot be read: " + file.errorString().toStdString());
#else
    if (!QFileInfo(path).isFile())
        throw ConfigError(where + " is not a regular file: it is not used");
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(where + " cannot be read: " + file.errorString().toStdString());
#endif
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        throw ConfigError(where + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string problem;
    const Json json = parseJsonText(bytes, &problem);
    if (!json.is_object())
        throw ConfigError(where + " is not a JSON object" + (problem.empty() ? "" : ": " + problem));
    for (const auto& [key, value] : json.items()) {
        const bool known = std::any_of(std::begin(keys), std::end(keys),
                                       [&key = key](const auto& entry) { return key == entry.first; });
        if (!known)
            throw ConfigError(where + ": unknown key \"" + key + "\"");
        if (key == "maxUnchangedMinutes") {
            if (!value.is_number_integer() || value.get<qint64>() < 1 || value.get<qint64>() > maxUnchangedMinutesLimit)
                throw ConfigError(where + ": \"maxUnchangedMinutes\" must be a whole number of minutes from 1 to " +
                                  std::to_string(maxUnchangedMinutesLimit));
            config.maxUnchangedMinutes_ = int(value.get<qint64>());
            continue;
        }
        if (key == "ignoreAreas") {
            config.ignoreAreas_ = readIgnoreAreas(value, where);
            continue;
        }
        if (key == "region") {
            config.region_ = DisplayChoiceJson::toRect(value);
            if (!config.region_)
                throw ConfigError(where + ": \"region\" must be {\"x\", \"y\", \"width\", \"height\"} in the "
                                          "display's pixels, with a width and a height above 0");
            continue;
        }
        if (key == "missingDisplay") {
            if (!value.is_string() || (value.get<std::string>() != "hold" && value.get<std::string>() != "primary"))
                throw ConfigError(where + ": \"missingDisplay\" must be \"hold\" or \"primary\"");
            config.primaryStandsIn_ = value.get<std::string>() == "primary";
            continue;
        }
        if (isSwitch(key)) {
            if (!value.is_boolean())
                throw ConfigError(where + ": \"" + key + "\" must be true or false");
            config.switches_[key] = value.get<bool>();
            continue;
        }
        if (!value.is_string() || value.get<std::string>().empty())
            throw ConfigError(where + ": \"" + key + "\" must be a text that is not empty");
        config.values_[key] = QString::fromStdString(value.get<std::string>());
    }
    return config;
}

std::optional<QString> ManagedConfig::text(const std::string& key) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<QString>(found->second);
}

std::optional<bool> ManagedConfig::flag(const std::string& key) const
{
    const auto found = switches_.find(key);
    return found == switches_.end() ? std::nullopt : std::optional<bool>(found->second);
}

std::optional<QString> ManagedConfig::value(const char* variable) const
{
    const char* key = keyFor(variable);
    return key ? text(key) : std::nullopt;
}

ProdConfig::EnvironmentLookup ManagedConfig::over(ProdConfig::EnvironmentLookup environment) const
{
    return [config = *this, environment = std::move(environment)](const char* variable) -> std::optional<QString> {
        if (auto managed = config.value(variable))
            return managed;
        return environment(variable);
    };
}

ProdConfig::SourceNaming ManagedConfig::naming() const
{
    return [config = *this](const char* variable) -> std::string {
        if (config.value(variable))
            return QDir::toNativeSeparators(config.path_).toStdString() + ": \"" + keyFor(variable) + "\"";
        return variable;
    };
}

} // namespace brevalo
