#include "data/local/rx_preferences.h"

#include "data/models/record/json_text.h"
#include "utils/log_categories.h"
#include "utils/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brevalo {
namespace {

std::string describe(const QString& key)
{
    return "\"" + key.toStdString() + "\"";
}

} // namespace

RxPreferences::RxPreferences(QString filePath) : filePath_(std::move(filePath))
{
    load();
}

void RxPreferences::load()
{
    QFile file(filePath_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Not damaged, only out of reach for now: keep it, start with defaults, and let writes report.
        qCWarning(lcStore, "cannot read the preferences file %s: %s", qUtf8Printable(filePath_),
                  qUtf8Printable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    file.close();
    if (bytes.trimmed().isEmpty())
        return;
    const Json document = bytes.size() > kMaxFileBytes ? Json(Json::value_t::discarded) : parseJsonText(bytes);
    if (document.is_object()) {
        // Values of kinds this program never writes read as absent.
        for (const auto& [key, value] : document.items())
            if (value.is_string() || value.is_boolean() || value.is_number_integer())
                values_[key] = value;
        return;
    }
    const QString aside = filePath_ + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (QFile::rename(filePath_, aside))
        qCWarning(lcStore, "the preferences file was damaged and is kept as %s; starting with default preferences",
                  qUtf8Printable(aside));
    else
        qCWarning(lcStore,
                  "the preferences file %s is damaged and could not be moved aside; starting with default "
                  "preferences",
                  qUtf8Printable(filePath_));
}

const RxPreferences::Json* RxPreferences::find(const QString& key) const
{
    const auto it = values_.find(key.toStdString());
    return it == values_.end() ? nullptr : &*it;
}

void RxPreferences::write(const QString& key, std::optional<Json> value)
{
    // Removing what is not there cannot fail: the file already says so.
    if (!value && !find(key)) {
        changes_.add(key);
        return;
    }
    Json next = values_;
    if (value)
        next[key.toStdString()] = std::move(*value);
    else
        next.erase(key.toStdString());

    const auto fail = [&](const QString& reason) {
        writeFailure_.add(QStringLiteral("cannot write %1: %2").arg(filePath_, reason));
        throw PreferenceWriteError("cannot write preference " + describe(key) + " to " + filePath_.toStdString() +
                                   ": " + reason.toStdString());
    };
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    // The folder too: on Windows the file takes its access list from it.
    makePrivate(QFileInfo(filePath_).absolutePath());
    // The whole file is replaced at once: a failure at any step leaves the previous file as it was.
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    // The file may hold the sign-in token where no credential store answers: only its owner may read it.
    // Set on the temporary file before it replaces the old one, so there is no moment it is readable.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string text = next.dump(2);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
    makePrivate(filePath_);
    values_ = std::move(next);
    writeFailure_.add(std::nullopt);
    changes_.add(key);
}

std::optional<QString> RxPreferences::getString(const QString& key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw PreferenceTypeError("preference " + describe(key) + " is not a text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<qint64> RxPreferences::getInt(const QString& key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        throw PreferenceTypeError("preference " + describe(key) + " is not an integer");
    return value->get<qint64>();
}

std::optional<bool> RxPreferences::getBool(const QString& key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw PreferenceTypeError("preference " + describe(key) + " is not a boolean");
    return value->get<bool>();
}

void RxPreferences::setString(const QString& key, const QString& value)
{
    write(key, Json(value.toStdString()));
}

void RxPreferences::setInt(const QString& key, qint64 value)
{
    write(key, Json(value));
}

void RxPreferences::setBool(const QString& key, bool value)
{
    write(key, Json(value));
}

void RxPreferences::remove(const QString& key)
{
    write(key, std::nullopt);
}

rx::Stream<QString> RxPreferences::observe(const QString& key) const
{
    return changes().where([key](const QString& changed) { return changed == key; }).startWith(key);
}

} // namespace brevalo
