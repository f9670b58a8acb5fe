#pragma once

#include <QString>

namespace brevalo {

// One line from standard input, never echoed when that is a terminal (the prompt then goes to standard
// error). The terminal is put back as it was on every way out, Ctrl-C and a hang-up included.
QString readSecretLine(const QString& prompt);

// Whether standard output is a terminal that someone reads, rather than a file or a session's log.
bool standardOutputIsTerminal();

// A verb's standard streams when it is run from a shell. A Windows program built for the window system starts
// with none: the ones it lacks are taken from the console of the shell that started it, if any (streams it
// was handed, a pipe or a file, stay as they are). Nothing to do elsewhere.
void useParentConsole();

} // namespace brevalo
