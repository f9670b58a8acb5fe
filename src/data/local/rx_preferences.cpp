#include "data/local/rx_preferences.h"

#include <QSettings>

namespace brevalo {
namespace {

std::string describe(const QString& key)
{
    return "\"" + key.toStdString() + "\"";
}

} // namespace

RxPreferences::RxPreferences(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings))
{
}

RxPreferences::~RxPreferences() = default;

QVariant RxPreferences::read(const QString& key) const
{
    return settings_->value(key);
}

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
    Q_EMIT keyChanged(key);
}

QCoro::Task<std::optional<QString>> RxPreferences::getString(const QString& key) const
{
    const QVariant value = read(key);
    if (!value.isValid())
        co_return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw PreferenceTypeError("preference " + describe(key) + " is not a text");
    co_return value.toString();
}

QCoro::Task<std::optional<qint64>> RxPreferences::getInt(const QString& key) const
{
    const QVariant value = read(key);
    if (!value.isValid())
        co_return std::nullopt;
    const int type = value.typeId();
    if (type != QMetaType::LongLong && type != QMetaType::Int)
        throw PreferenceTypeError("preference " + describe(key) + " is not an integer");
    co_return value.toLongLong();
}

QCoro::Task<std::optional<bool>> RxPreferences::getBool(const QString& key) const
{
    const QVariant value = read(key);
    if (!value.isValid())
        co_return std::nullopt;
    if (value.typeId() != QMetaType::Bool)
        throw PreferenceTypeError("preference " + describe(key) + " is not a boolean");
    co_return value.toBool();
}

QCoro::Task<> RxPreferences::setString(const QString& key, const QString& value)
{
    write(key, value);
    co_return;
}

QCoro::Task<> RxPreferences::setInt(const QString& key, qint64 value)
{
    write(key, QVariant::fromValue(value));
    co_return;
}

QCoro::Task<> RxPreferences::setBool(const QString& key, bool value)
{
    write(key, value);
    co_return;
}

QCoro::Task<> RxPreferences::remove(const QString& key)
{
    write(key, QVariant());
    co_return;
}

QString RxPreferences::fileName() const
{
    return settings_->fileName();
}

} // namespace brevalo
