#include "host/setting_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/posix/regular_open.h"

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
    bool notRegular = false;
    const int descriptor = OpenRegularWithoutWaiting(
        path, append ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY, 0666, &notRegular);
    if (descriptor < 0) {
        why = notRegular ? kNotRegular : std::strerror(errno);
        return nullptr;
    }
    WaitingAgain(descriptor);
    FILE* file = fdopen(descriptor, append ? "ab" : "rb");
    if (!file) {
        why = std::strerror(errno);
        close(descriptor);
    }
    return file;
}
