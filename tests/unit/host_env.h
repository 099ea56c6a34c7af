// The few host calls the tests make, the same on POSIX and Windows: the
// environment, a fresh folder, host file names from UTF-8 and modification
// times to the nanosecond (Windows keeps them in steps of 100 ns).
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <random>

// The process environment and the C runtime's copy of it, both.
inline int setenv(const char* name, const char* value, int /*overwrite*/) {
    SetEnvironmentVariableA(name, value);
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
    SetEnvironmentVariableA(name, nullptr);
    return _putenv_s(name, "");
}

// Replaces the pattern's trailing "XXXXXX" until a new folder is made.
inline char* mkdtemp(char* pattern) {
    std::string text(pattern);
    if (text.size() < 6) return nullptr;
    std::random_device noise;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = text.size() - 6; i < text.size(); ++i)
            text[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[noise() % 36];
        if (CreateDirectoryA(text.c_str(), nullptr)) {
            text.copy(pattern, text.size());
            return pattern;
        }
    }
    return nullptr;
}

inline std::filesystem::path HostFsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string HostFsText(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// FILETIME counts 100 ns from 1601.
inline bool SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    const HANDLE file = CreateFileW(HostFsPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint64_t ticks = uint64_t(seconds * 10000000 + nanoseconds / 100 + 116444736000000000);
    const FILETIME time = {DWORD(ticks), DWORD(ticks >> 32)};
    const bool set = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return set;
}

inline bool Modified(const std::string& path, int64_t& seconds, int64_t& nanoseconds) {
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

inline std::filesystem::path HostFsPath(const std::string& bytes) {
    return std::filesystem::path(bytes);
}

inline std::string HostFsText(const std::filesystem::path& path) {
    return path.string();
}

inline bool SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long(nanoseconds)}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

inline bool Modified(const std::string& path, int64_t& seconds, int64_t& nanoseconds) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) return false;
    seconds = info.st_mtim.tv_sec;
    nanoseconds = info.st_mtim.tv_nsec;
    return true;
}
#endif
