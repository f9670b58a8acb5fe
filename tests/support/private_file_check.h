#pragma once

#include "utils/private_files.h"

#include <QString>

#include <gtest/gtest.h>

#include <iostream>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace brevalo::test {

// Whether this Windows program runs under wine, which keeps no access list on a file (it shows the file's
// POSIX modes as one): what makes a file private on Windows can be checked on Windows alone.
inline bool underWine()
{
#if defined(Q_OS_WIN)
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// Expects the file or folder to be this user's alone; under wine it says what it could not check.
inline void expectPrivate(const QString& path)
{
    if (underWine()) {
        std::cout << "not checked under wine, which keeps no access lists: that " << path.toStdString() << " is private"
                  << std::endl;
        return;
    }
    EXPECT_TRUE(isPrivate(path)) << path.toStdString() << " is open to others";
}

} // namespace brevalo::test
