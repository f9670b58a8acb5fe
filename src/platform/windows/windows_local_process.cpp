#include "platform/local_process.h"

#include "utils/windows_user.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace brevalo {
namespace {

// The user of another process; null when it cannot be told.
PSID userOfProcess(DWORD processId, std::vector<BYTE>& buffer)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return nullptr;
    PSID user = processUser(process, buffer);
    CloseHandle(process);
    return user;
}

} // namespace

bool peerIsThisUser(qintptr socketDescriptor)
{
    // A local socket is a named pipe here; its other end is the server for a client and the other way round.
    const auto pipe = reinterpret_cast<HANDLE>(socketDescriptor);
    ULONG peer = 0;
    if (!GetNamedPipeServerProcessId(pipe, &peer) || peer == GetCurrentProcessId())
        if (!GetNamedPipeClientProcessId(pipe, &peer))
            return false;
    std::vector<BYTE> peerBuffer, ownBuffer;
    const PSID peerUser = userOfProcess(peer, peerBuffer);
    const PSID ownUser = processUser(GetCurrentProcess(), ownBuffer);
    return peerUser && ownUser && EqualSid(peerUser, ownUser);
}

std::optional<QString> privateFolderProblem(const QString&)
{
    // The per-user application data folder, which only its user (and the administrators) may open; the
    // command pipe itself is made for this user alone.
    return std::nullopt;
}

bool processIsRunning(qint64 processId)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

int descriptorLimit()
{
    // Handles are not counted against a small limit as descriptors are; the C runtime's default table.
    return 512;
}

int endOfProcess(int exitCode)
{
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(exitCode));
    return exitCode;
}

} // namespace brevalo
