#pragma once

#include "utils/exit_codes.h"

namespace brevalo {

// Ends the process at once, with a message and kUnexpectedExitCode, when a library calls exit() while the
// program still runs: Qt's X11 plugin does so when the X server goes away. The run's objects are all alive
// then, and the destructors that exit() runs would tear down windows and controls without a display (a
// crash at exit was the result). Made after the composition root, so that it runs before the root is torn
// down; leaving main disarms it.
class ExitGuard {
public:
    static constexpr int kUnexpectedExitCode = ExitCode::DisplayLost;

    ExitGuard();
    ~ExitGuard();

    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;
};

} // namespace brevalo
