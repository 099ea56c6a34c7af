#include "host/setting_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kNotRegular = "not a regular file";

}  // namespace

// Looked at by name first, so that no device is opened at all; the open
// itself does not wait (a FIFO's open waits for its other end), and what
// was opened is looked at again, as the name may have changed in between.
FILE* OpenSettingFile(const char* path, SettingFileUse use, std::string& why) {
    const bool append = use == SettingFileUse::Append;
    struct stat info = {};
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        why = kNotRegular;
        return nullptr;
    }
    const int flags = (append ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    const int descriptor = open(path, flags, 0666);
    if (descriptor < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        why = kNotRegular;
        return nullptr;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(descriptor, append ? "ab" : "rb");
    if (!file) {
        why = std::strerror(errno);
        close(descriptor);
    }
    return file;
}
