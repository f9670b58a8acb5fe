#pragma once

#include <QString>

namespace brevalo {

// The command line's verbs, which act on the running instance when one runs and on the stored state
// otherwise. They need neither a window nor a display: an administrator may run them over SSH.
class CommandVerbs {
public:
    // Whether the arguments name a verb; checked before any application object exists, as the verbs run
    // without a display.
    static bool requested(int argc, char* argv[]);

    // Parses the arguments, runs the verb and returns the process's exit code: 0 done, 1 refused or failed
    // (with a message on standard error), 2 an unusable configuration. Needs a QCoreApplication.
    static int run(const QString& runtimeDirectory, const QString& instanceName);

    // The verbs' process has no display of its own; where one is in reach, it asks a second process of the
    // program to list the displays (--print-displays, left out of the help).
    static bool printDisplaysRequested(int argc, char* argv[]);
    // Opens the display, prints the displays that captures can choose from as one JSON list and returns the
    // exit code. Makes its own application object.
    static int printDisplays(int argc, char* argv[]);
};

} // namespace brevalo
