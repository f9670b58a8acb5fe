#pragma once

#include <QString>

namespace brevalo {

// One line from standard input, never echoed when that is a terminal (the prompt then goes to standard
// error). The terminal is put back as it was on every way out, Ctrl-C and a hang-up included.
QString readSecretLine(const QString& prompt);

// Whether standard output is a terminal that someone reads, rather than a file or a session's log.
bool standardOutputIsTerminal();

} // namespace brevalo
