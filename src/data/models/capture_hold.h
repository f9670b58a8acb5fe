#pragma once

#include <QString>

namespace brevalo {

// Why a capture was held back rather than put on the sign, which keeps the last good picture meanwhile.
enum class HoldReason {
    // The session is locked or its screen saver runs.
    Locked,
    // The display is switched off (power saving).
    DisplayOff,
    // The frame is nearly all one colour.
    Blank,
    // The system does not let the program record the screen.
    NoPermission,
    // The screen looks as it did in the picture the sign has (when only changes are uploaded).
    Unchanged,
    // The chosen display is not connected, and no other stands in for it: the sign keeps that display's
    // last picture rather than getting another's.
    DisplayMissing,
};

// The reason's name in the status query: "locked", "displayOff", "blank", "noPermission", "unchanged",
// "displayMissing".
inline QString holdReasonKey(HoldReason reason)
{
    switch (reason) {
    case HoldReason::Locked:
        return QStringLiteral("locked");
    case HoldReason::DisplayOff:
        return QStringLiteral("displayOff");
    case HoldReason::Blank:
        return QStringLiteral("blank");
    case HoldReason::NoPermission:
        return QStringLiteral("noPermission");
    case HoldReason::Unchanged:
        return QStringLiteral("unchanged");
    case HoldReason::DisplayMissing:
        return QStringLiteral("displayMissing");
    }
    return {};
}

} // namespace brevalo
