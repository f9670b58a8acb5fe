#include "platform/terminal_prompt.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace brevalo {

QString readSecretLine(const QString& prompt)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console) {
        SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    std::string line;
    std::getline(std::cin, line);
    if (console) {
        SetConsoleMode(input, mode);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

bool standardOutputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void useParentConsole()
{
    const auto missing = [](DWORD stream) {
        const HANDLE handle = GetStdHandle(stream);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool noInput = missing(STD_INPUT_HANDLE);
    const bool noOutput = missing(STD_OUTPUT_HANDLE);
    const bool noErrors = missing(STD_ERROR_HANDLE);
    if (!(noInput || noOutput || noErrors) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (noInput)
        std::freopen("CONIN$", "r", stdin);
    if (noOutput)
        std::freopen("CONOUT$", "w", stdout);
    if (noErrors)
        std::freopen("CONOUT$", "w", stderr);
    std::cin.clear();
}

} // namespace brevalo
