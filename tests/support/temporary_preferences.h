#pragma once

#include "data/local/json_settings_format.h"
#include "data/local/rx_preferences.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace brevalo::test {

// A preferences store in a temporary folder, never the user's.
struct TemporaryPreferences {
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("preferences.json"));

    std::shared_ptr<RxPreferences> open() const
    {
        return std::make_shared<RxPreferences>(std::make_unique<QSettings>(path, jsonSettingsFormat()));
    }
};

} // namespace brevalo::test
