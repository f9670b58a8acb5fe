#pragma once

#include <functional>

namespace brevalo {

// Work cut in pieces, done on threads of their own while the caller waits: the threads take the pieces one
// after the other as they finish, so uneven pieces even out. Where no thread can be had, the caller does it
// all: a capture is never lost for want of threads.
class SpreadWork {
public:
    // The threads a capture's work takes at most.
    static constexpr int maxThreads = 8;

    // The cores this process may run on (not all the computer has), up to maxThreads.
    static int threads();

    // Calls piece(0) ... piece(count - 1), each once, on up to `threads` threads; returns when all are done.
    static void run(int count, int threads, const std::function<void(int)>& piece);
};

} // namespace brevalo
