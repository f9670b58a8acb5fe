#include "data/models/record/json_text.h"

#include <algorithm>
#include <array>

namespace brevalo {

std::string jsonShapeProblem(std::string_view text, JsonLimits limits)
{
    const int maxDepth = std::clamp(limits.depth, 0, kMaxJsonDepth);
    const int maxMembers = std::clamp(limits.members, 1, kMaxJsonMembers);
    // Per open level: whether it is an object, and its separators seen so far.
    std::array<bool, kMaxJsonDepth + 1> isObject{};
    std::array<int, kMaxJsonDepth + 1> separators{};
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (depth == maxDepth)
                return "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
            ++depth;
            isObject[depth] = c == '{';
            separators[depth] = 0;
            break;
        case ',':
            if (depth > 0 && isObject[depth] && ++separators[depth] >= maxMembers)
                return "a JSON object of more than " + std::to_string(maxMembers) + " members";
            break;
        case ']':
        case '}':
            // Unbalanced closers are the parser's to refuse.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return {};
}

Json parseJsonText(std::string_view text, std::string* error, JsonLimits limits)
{
    if (std::string problem = jsonShapeProblem(text, limits); !problem.empty()) {
        if (error)
            *error = std::move(problem);
        return Json(Json::value_t::discarded);
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& failure) {
        // The parser's own error, or memory running out.
        if (error)
            *error = failure.what();
    }
    return Json(Json::value_t::discarded);
}

} // namespace brevalo
