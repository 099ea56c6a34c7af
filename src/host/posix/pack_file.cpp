#include "host/pack_file.h"

#include <sys/stat.h>

namespace {

// The mode a new file would get; a file already at path keeps its own.
mode_t ModeFor(const std::string& path, bool executable) {
    struct stat info {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (executable) mode |= ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2) | S_IXUSR;
    return mode;
}

}  // namespace

bool HostTakeModeFor(HostFile file, const std::string& path, bool executable) {
    return ::fchmod(static_cast<int>(file), ModeFor(path, executable)) == 0;
}

std::vector<std::string> HostArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}
