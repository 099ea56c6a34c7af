#include "host/setting_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kNotRegular = "not a regular file";

}  // namespace

// Windows has no FIFOs; a device name (NUL, CON) opens at once and shows
// as a character device, a directory does not open as a file at all.
FILE* OpenSettingFile(const char* path, SettingFileUse use, std::string& why) {
    struct _stat64 info = {};
    if (_stat64(path, &info) == 0 && (info.st_mode & _S_IFMT) != _S_IFREG) {
        why = kNotRegular;
        return nullptr;
    }
    FILE* file = std::fopen(path, use == SettingFileUse::Append ? "ab" : "rb");
    if (!file) {
        why = std::strerror(errno);
        return nullptr;
    }
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        why = kNotRegular;
        return nullptr;
    }
    return file;
}
