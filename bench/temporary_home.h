#pragma once

#include <QString>
#include <QTemporaryDir>

namespace brevalo {

// Points the per-user folders (settings, data, cache, runtime) of the process at a fresh temporary folder,
// so that a benchmark starts from nothing and leaves nothing behind. Before the application object.
class TemporaryHome {
public:
    TemporaryHome()
    {
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(variable, (home_.path() + u'/' + QString::fromLatin1(variable)).toLocal8Bit());
    }

private:
    QTemporaryDir home_;
};

} // namespace brevalo
