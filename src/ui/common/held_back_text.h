#pragma once

#include "domain/capture_session.h"
#include "l10n/l10n.h"
#include "utils/date_time_helper.h"

namespace brevalo {

// Why captures are held back and what the sign keeps, as the home screen and the tray say it: "Screen
// locked: the sign keeps the capture of 14:02".
inline QString heldBackText(const CaptureHold& held)
{
    return S::current().heldBack(held.reason, held.signKeeps ? DateTimeHelper::clockTime(*held.signKeeps) : QString());
}

} // namespace brevalo
