#include "data/local/json_settings_format.h"

#include <nlohmann/json.hpp>

#include <QFileDevice>
#include <QIODevice>

namespace brevalo {
namespace {

using json = nlohmann::ordered_json;

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty())
        return true;
    const json document = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return false;
    for (const auto& [key, value] : document.items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_string())
            map.insert(name, QString::fromStdString(value.get<std::string>()));
        else if (value.is_boolean())
            map.insert(name, value.get<bool>());
        else if (value.is_number_integer())
            map.insert(name, QVariant::fromValue(value.get<qint64>()));
        else if (value.is_number_float())
            map.insert(name, value.get<double>());
        // Anything else was not written by this program; leaving it out reads as absent.
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    json document = json::object();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant& value = it.value();
        switch (value.typeId()) {
        case QMetaType::Bool:
            document[key] = value.toBool();
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            document[key] = value.toLongLong();
            break;
        case QMetaType::Double:
            document[key] = value.toDouble();
            break;
        default:
            document[key] = value.toString().toStdString();
            break;
        }
    }
    // The file may hold the sign-in token where no credential store answers: only its owner may read it.
    // Set on the temporary file before it replaces the old one, so there is no moment it is readable.
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string text = document.dump(2);
    return device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

} // namespace

QSettings::Format jsonSettingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

} // namespace brevalo
