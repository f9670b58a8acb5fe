#pragma once

#include <QString>

namespace brevalo {

class TrayListener {
public:
    virtual ~TrayListener() = default;
    virtual void onTrayIconMouseDown() = 0;
    virtual void onTrayIconRightMouseDown() = 0;
    // The menu entry with this key was chosen.
    virtual void onTrayMenuItemClick(const QString& key) = 0;
};

} // namespace brevalo
