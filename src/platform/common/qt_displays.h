#pragma once

#include "platform/display_choice.h"

class QScreen;

namespace brevalo {

// A screen's place in native pixels: Qt keeps a screen's position in native pixels and divides its size by
// the scale, so the size is scaled back and the position kept.
QRect nativeArea(const QScreen* screen);

// The displays the application's screens show, each with its native pixels.
QList<DisplayInfo> connectedDisplays();

// The screen of that name, or the primary one when none has it (or the name is empty).
QScreen* screenNamed(const QString& name);

} // namespace brevalo
