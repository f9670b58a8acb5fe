#pragma once

#include <QString>

#include <optional>

namespace brevalo {

// The user's other processes on this computer. The local channel between a second launch and the running
// instance carries commands (a sign-in's token among them): both ends make sure that the other one is this
// user's.

// Whether the process at the other end of a connected local socket runs as this process's user. False when
// that cannot be told.
bool peerIsThisUser(qintptr socketDescriptor);

// What makes the folder unfit for the lock file and the command socket (it is missing, a link, another
// user's, or open to others), or nothing when only this user can use it.
std::optional<QString> privateFolderProblem(const QString& folder);

// Whether the process still runs (one this program started in the background, say).
bool processIsRunning(qint64 processId);

// How many files and sockets this process may hold open at once.
int descriptorLimit();

// The exit code, for main to return once everything of the program's own is saved and closed. On Windows the
// process ends here instead, without the loader's detach of the libraries: a worker thread that Qt has
// already seen finish may still be in the system's part of its exit, inside the threads library's lock,
// when the process ends and kills it there; the C++ runtime's detach then waits for that lock forever (a
// process that stays after "Quit App", now and then).
int endOfProcess(int exitCode);

} // namespace brevalo
