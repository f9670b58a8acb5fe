#pragma once

#include "data/local/rx_preferences.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace brevalo::test {

// A preferences store in a temporary folder, never the user's.
struct TemporaryPreferences {
    QTemporaryDir directory;
    // The folder that holds the file, which a test may make unwritable.
    QString folder = directory.filePath(QStringLiteral("config"));
    QString path = folder + QStringLiteral("/preferences.json");

    TemporaryPreferences() { QDir().mkpath(folder); }

    std::shared_ptr<RxPreferences> open() const { return std::make_shared<RxPreferences>(path); }
};

} // namespace brevalo::test
