// Opening a file without waiting and keeping it only when it is a regular
// file: a FIFO's open would wait for its other end, and a device could be
// read without end.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens path with flags and mode (O_NONBLOCK and O_CLOEXEC added); the
// descriptor, or -1 when the open fails or what it opened is no regular
// file (then notRegular, when given, is set).
inline int OpenRegularWithoutWaiting(const char* path, int flags, mode_t mode = 0,
                                     bool* notRegular = nullptr) {
    const int descriptor = open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (descriptor < 0) return -1;
    struct stat info = {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        if (notRegular) *notRegular = true;
        return -1;
    }
    return descriptor;
}

// Lets later reads and writes of a descriptor opened so wait again.
inline bool WaitingAgain(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}
