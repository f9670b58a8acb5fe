#pragma once

#include "l10n/l10n.h"
#include "platform/display_choice.h"

namespace brevalo {

// What the home screen and the tray say while the chosen display is not connected: "DP-2 is not connected:
// nothing is captured until it is back", or, where the administrator lets the primary one stand in, "DP-2 is
// not connected: the primary display (HDMI-1) is captured"; empty otherwise.
inline QString displayMissingText(const DisplayChoice& choice, const DisplayPick& pick, bool primaryStandsIn)
{
    if (!pick.missing || !choice.display || pick.chosenByDesktop)
        return {};
    if (!primaryStandsIn)
        return S::current().displayMissingHeld(displayName(*choice.display));
    return S::current().displayMissing(displayName(*choice.display),
                                       pick.display ? displayName(pick.display->identity) : QStringLiteral("-"));
}

} // namespace brevalo
