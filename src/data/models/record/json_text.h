#pragma once

#include "data/models/record/json.h"

#include <QByteArray>

#include <string>
#include <string_view>

namespace brevalo {

// Nesting allowed in JSON that comes from outside. Nothing the service or the program writes comes near it;
// every walk, copy and dump of a value is recursive, so a deeper text is refused before it is parsed.
inline constexpr int kMaxJsonDepth = 48;
// Members allowed in one object: an ordered object finds a key by a linear search, so a text of a million
// keys would take hours to parse. Lists are not limited (only by the size of the text).
inline constexpr int kMaxJsonMembers = 4096;

// What a text may be; a reader that knows its documents stay smaller may ask for less (never more).
struct JsonLimits {
    int depth = kMaxJsonDepth;
    int members = kMaxJsonMembers;
};

// Parses JSON text from outside the program (an answer, a frame, a stored file). Never throws: malformed
// text, text nested deeper than the limit or an object of more members than it gives a discarded value
// and, when asked for, the reason.
Json parseJsonText(std::string_view text, std::string* error = nullptr, JsonLimits limits = {});

// Why the text's shape is refused (too deep, an object too large), or empty. One pass over the bytes with
// strings skipped, no allocation: safe on any input, and it runs before anything recursive does.
std::string jsonShapeProblem(std::string_view text, JsonLimits limits = {});

inline Json parseJsonText(const QByteArray& bytes, std::string* error = nullptr, JsonLimits limits = {})
{
    return parseJsonText(std::string_view(bytes.constData(), std::size_t(bytes.size())), error, limits);
}

} // namespace brevalo
