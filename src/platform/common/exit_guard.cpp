#include "platform/common/exit_guard.h"

#include "platform/platform_factory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace brevalo {
namespace {

std::atomic<bool> armed = false;

void onExit()
{
    if (!armed.exchange(false))
        return;
    // Straight to standard error: statics made after this handler (the logging's among them) are gone by now.
    // Qt's own warning, which names the cause, is in the log file already.
    std::fputs(displayConnectionLost()
                   ? "Brevalo Screen Capture ends: the connection to the display was lost. Start it again once the "
                     "display is back; it resumes with its sign-in and selection.\n"
                   : "Brevalo Screen Capture ends: a library ended the program while it ran.\n",
               stderr);
    // Everything worth keeping is written as it changes.
    std::fflush(nullptr);
    std::_Exit(ExitGuard::kUnexpectedExitCode);
}

} // namespace

ExitGuard::ExitGuard()
{
    // Exit handlers run in the reverse order of their registration: this one before the destructors of
    // everything made so far.
    static const bool registered = std::atexit(onExit) == 0;
    armed = registered;
}

ExitGuard::~ExitGuard()
{
    armed = false;
}

} // namespace brevalo
