#pragma once

#include <QString>

namespace brevalo {

// One entry of the tray menu: a labelled item reported by its key, or a separator.
struct TrayMenuItem {
    QString key;
    QString label;
    bool separator = false;

    static TrayMenuItem item(QString key, QString label) { return {std::move(key), std::move(label), false}; }
    static TrayMenuItem divider() { return {{}, {}, true}; }

    bool operator==(const TrayMenuItem&) const = default;
};

} // namespace brevalo
