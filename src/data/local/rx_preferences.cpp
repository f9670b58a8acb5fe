#include "data/local/rx_preferences.h"

#include <QSettings>

namespace brevalo {
namespace {

std::string describe(const QString& key)
{
    return "\"" + key.toStdString() + "\"";
}

} // namespace

RxPreferences::RxPreferences(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

RxPreferences::~RxPreferences() = default;

void RxPreferences::write(const QString& key, const QVariant& value)
{
    if (value.isValid())
        settings_->setValue(key, value);
    else
        settings_->remove(key);
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw PreferenceWriteError("cannot write preference " + describe(key) + " to " +
                                   settings_->fileName().toStdString());
    changes_.add(key);
}

std::optional<QString> RxPreferences::getString(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw PreferenceTypeError("preference " + describe(key) + " is not a text");
    return value.toString();
}

std::optional<qint64> RxPreferences::getInt(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    const int type = value.typeId();
    if (type != QMetaType::LongLong && type != QMetaType::Int)
        throw PreferenceTypeError("preference " + describe(key) + " is not an integer");
    return value.toLongLong();
}

std::optional<bool> RxPreferences::getBool(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::Bool)
        throw PreferenceTypeError("preference " + describe(key) + " is not a boolean");
    return value.toBool();
}

void RxPreferences::setString(const QString& key, const QString& value)
{
    write(key, value);
}

void RxPreferences::setInt(const QString& key, qint64 value)
{
    write(key, QVariant::fromValue(value));
}

void RxPreferences::setBool(const QString& key, bool value)
{
    write(key, value);
}

void RxPreferences::remove(const QString& key)
{
    write(key, QVariant());
}

rx::Stream<QString> RxPreferences::observe(const QString& key) const
{
    return changes().where([key](const QString& changed) { return changed == key; }).startWith(key);
}

QString RxPreferences::fileName() const
{
    return settings_->fileName();
}

} // namespace brevalo
