#pragma once

#include <windows.h>

#include <vector>

namespace brevalo {

// The user that a process runs as (a handle with query rights, or GetCurrentProcess()), copied into the
// buffer, which the caller keeps while it uses the result; null when it cannot be read.
PSID processUser(HANDLE process, std::vector<BYTE>& buffer);

} // namespace brevalo
