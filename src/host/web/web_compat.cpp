#include "host/web/web_compat.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

extern "C" int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                         unsigned flags) {
    struct stat taken;
    if ((flags & RENAME_NOREPLACE) && fstatat(newDir, newPath, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(oldDir, oldPath, newDir, newPath);
}

#include <sys/random.h>
#include <unistd.h>

// The browser's random source, through the C library's getentropy, in
// the pieces of at most 256 bytes it takes.
extern "C" ssize_t getrandom(void* buffer, size_t count, unsigned) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < count;) {
        const size_t piece = count - done < 256 ? count - done : 256;
        if (getentropy(bytes + done, piece) != 0) return -1;
        done += piece;
    }
    return ssize_t(count);
}
