// The few POSIX calls the tests use to set their environment, make fresh
// directories and read std::system's status, for Windows, where the C
// runtime lacks them. Given to every test source of the Windows build
// (tests/CMakeLists.txt).
#pragma once

#include <direct.h>
#include <stdlib.h>
#include <string.h>

#include <random>

// _putenv_s changes the C runtime's copy and the process's own, which
// started programs inherit.
inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name)) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// An empty value removes the variable.
inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

// std::system gives the program's exit code itself on Windows.
#define WIFEXITED(status) true
#define WEXITSTATUS(status) (status)

// Replaces the trailing XXXXXX of pattern and makes that directory.
inline char* mkdtemp(char* pattern) {
    const size_t n = strlen(pattern);
    if (n < 6 || strcmp(pattern + n - 6, "XXXXXX") != 0) return nullptr;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = n - 6; i < n; ++i)
            pattern[i] = kLetters[pick() % (sizeof kLetters - 1)];
        if (_mkdir(pattern) == 0) return pattern;
    }
    return nullptr;
}
