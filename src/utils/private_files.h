#pragma once

#include <QString>

namespace brevalo {

// Files and folders that only their user may read: the log, the preferences (which may hold the sign-in
// token), the captures (whatever was on the screen). On POSIX systems by their modes (a file 0600, a folder
// 0700); on Windows by an access list that grants this user alone, none inherited, which a folder passes on to
// what is made in it (POSIX modes mean nothing there: Qt reports every file readable by everyone).

// True when done.
bool makePrivate(const QString& path);
// Whether nobody but this user (the system and the administrators aside, on Windows) may read or write it.
bool isPrivate(const QString& path);

} // namespace brevalo
