// Arbitrary bytes as the preferences file: the store starts, with the file's values or with defaults, every
// key reads as a value or as absent, and every setting as its value or its default; nothing may escape,
// crash or leak.

#include "data/local/rx_preferences.h"
#include "data/local/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brevalo;
    static const QTemporaryDir folder;
    // A damaged file is moved aside: a run of thousands would fill the folder, and its warnings the log.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    static_cast<void>(quiet);
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const auto file = std::make_shared<RxPreferences>(path);
    const RxPreferences& preferences = *file;
    // Every row reads its stored value as the table is made.
    const Settings settings(file);
    static_cast<void>(settings.display.value());
    for (const char* key : {"com.brevalo.controller.token", "com.brevalo.controller.updateTokenTime",
                            "com.brevalo.controller.isFirstTime", "a", ""}) {
        const QString name = QString::fromLatin1(key);
        // A value of another kind than asked for is the store's one documented failure.
        try {
            static_cast<void>(preferences.getString(name));
        } catch (const PreferenceTypeError&) {
        }
        try {
            static_cast<void>(preferences.getInt(name));
        } catch (const PreferenceTypeError&) {
        }
        try {
            static_cast<void>(preferences.getBool(name));
        } catch (const PreferenceTypeError&) {
        }
    }
    for (const QString& aside : QDir(folder.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files))
        QFile::remove(folder.filePath(aside));
    return 0;
}
