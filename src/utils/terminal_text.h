#pragma once

#include <QString>

namespace brevalo {

// A line for a terminal, with every control character written as an escape (\u001b for ESC): a name that
// comes from the service cannot move the cursor, retitle the window or clear the screen.
QString escapeControlCharacters(const QString& line);

} // namespace brevalo
