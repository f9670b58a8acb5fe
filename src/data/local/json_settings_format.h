#pragma once

#include <QSettings>

namespace brevalo {

// A QSettings file format that keeps value types: texts stay texts, 64-bit integers stay integers and
// booleans stay booleans, so that a value of the wrong kind under a key can be told apart on reading
// (the INI format reads everything back as text). Registered with Qt once, at the first call.
QSettings::Format jsonSettingsFormat();

} // namespace brevalo
