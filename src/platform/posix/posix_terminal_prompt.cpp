#include "platform/terminal_prompt.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace brevalo {
namespace {

// The terminal as it was before echo went off, for the signal handler.
termios savedTerminal{};
volatile std::sig_atomic_t echoOff = 0;
constexpr int restoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreTerminalThenDie(int signal)
{
    if (echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    // Ended by the signal as it would have been: the caller's shell sees it so.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

QString readSecretLine(const QString& prompt)
{
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    struct sigaction previous[std::size(restoredSignals)]{};
    if (terminal) {
        struct sigaction handler {};
        handler.sa_handler = restoreTerminalThenDie;
        sigemptyset(&handler.sa_mask);
        for (std::size_t i = 0; i < std::size(restoredSignals); ++i)
            sigaction(restoredSignals[i], &handler, &previous[i]);
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        echoOff = 1;
        // Asked once nothing typed can show any more.
        std::fputs(qPrintable(prompt), stderr);
        std::fflush(stderr);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoOff = 0;
        for (std::size_t i = 0; i < std::size(restoredSignals); ++i)
            sigaction(restoredSignals[i], &previous[i], nullptr);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

bool standardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

void useParentConsole() {}

} // namespace brevalo
