/*
 * Converts path text to std::filesystem paths and back, and sets and reads modification times as
 * seconds and nanoseconds from 1970. The platform picks one of two sets of the same four functions
 * at compile time. The time functions return false when the host call fails, and Modified then
 * leaves its outputs untouched.
 */
#include "host_env.h"

#ifdef _WIN32
#include <windows.h>

std::filesystem::path HostFsPath(const std::string& utf8) {
    // The u8string marks the bytes as UTF-8; a plain std::string would be read in the system's
    // code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string HostFsText(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// FILETIME counts 100 ns from 1601.
bool SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    const HANDLE file = CreateFileW(HostFsPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The constant is 1970 in ticks from 1601. 1 s and 250 ns add 10000000 + 2 ticks, so the last
    // 50 ns are lost.
    const uint64_t ticks = uint64_t(seconds * 10000000 + nanoseconds / 100 + 116444736000000000);
    const FILETIME time = {DWORD(ticks), DWORD(ticks >> 32)};
    const bool set = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return set;
}

bool Modified(const std::string& path, int64_t& seconds, int64_t& nanoseconds) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(HostFsPath(path).c_str(), GetFileExInfoStandard, &data)) return false;
    const int64_t ticks = int64_t(uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 |
                                  data.ftLastWriteTime.dwLowDateTime) -
                          116444736000000000;
    seconds = ticks / 10000000;
    nanoseconds = ticks % 10000000 * 100;
    return true;
}
#else
#include <fcntl.h>
#include <sys/stat.h>

std::filesystem::path HostFsPath(const std::string& bytes) {
    return std::filesystem::path(bytes);
}

std::string HostFsText(const std::filesystem::path& path) {
    return path.string();
}

bool SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    // The first entry is the access time, which UTIME_OMIT leaves alone.
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long(nanoseconds)}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool Modified(const std::string& path, int64_t& seconds, int64_t& nanoseconds) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) return false;
    seconds = info.st_mtim.tv_sec;
    nanoseconds = info.st_mtim.tv_nsec;
    return true;
}
#endif
