#pragma once

namespace brevalo {

// The program's exit codes, for the window and for the command line's verbs alike; the README lists them.
enum ExitCode : int {
    Done = 0,
    // Refused or failed, with the reason on standard error (a wrong password, not signed in, ...).
    Refused = 1,
    // A setting or the managed configuration file cannot be used.
    BadConfiguration = 2,
    // The display went away under the running program.
    DisplayLost = 3,
    // The service could not be reached.
    Unreachable = 4,
    // The folder for the program's lock and command socket is not this user's own: another user could
    // listen there.
    UnsafeFolder = 5,
    // The running program did not answer a command; nothing was changed behind its back.
    NoAnswer = 6,
    // A file of the program's own on this computer cannot be written (the preferences file read-only, a
    // full disk): the computer's to fix, not the service's.
    LocalFiles = 7,
};

} // namespace brevalo
