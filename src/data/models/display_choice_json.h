#pragma once

#include "data/models/record/json.h"
#include "platform/display_choice.h"

#include <QRect>

#include <optional>

namespace brevalo {

// The stored and printed forms of the display choice. A rectangle is {"x", "y", "width", "height"} in
// pixels; a display is {"name", "manufacturer", "model", "serialNumber"}, with its "width" and "height"
// once it has been seen; the choice is {"display": display or null, "region": rectangle or null}.
namespace DisplayChoiceJson {

// Far beyond any screen, and far from overflowing a rectangle's right edge.
inline constexpr int kMaxPixels = 100000;

Json fromRect(const QRect& rect);
// A rectangle of whole, non-negative numbers up to kMaxPixels, with a width and a height above 0, and no
// other members; anything else is absent.
std::optional<QRect> toRect(const Json& json);

Json fromChoice(const DisplayChoice& choice);
// Throws DeserializationError for anything that is not a choice's form.
DisplayChoice toChoice(const Json& json);

// A connected display as the status and the display list print it: its identity (the empty parts left
// out), where it is in native pixels and whether it is the primary one.
Json fromDisplay(const DisplayInfo& display);
// The other way; absent for anything else.
std::optional<DisplayInfo> toDisplay(const Json& json);

} // namespace DisplayChoiceJson

} // namespace brevalo
