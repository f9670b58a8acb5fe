#pragma once

#include <nlohmann/json.hpp>

namespace brevalo {

// Every JSON value that the program sends or stores keeps its keys in insertion order: the order is
// part of the wire form.
using Json = nlohmann::ordered_json;

} // namespace brevalo
