// The host's side of the test runner on Windows: the environment, fresh
// directories and the wait for a directory that wine still holds.
#include "run_program_host.h"

#include <windows.h>

#include <algorithm>
#include <random>

#include "host/win32/host_text.h"
#include "run_program.h"

namespace {

// Paths stay UTF-8 strings in this file and are widened only here, for the W functions.
std::wstring Wide(std::string_view text) {
    std::wstring wide;
    WideFromUtf8(text, wide);
    return wide;
}

}  // namespace

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> env;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return env;
    // The block is a row of null-terminated strings closed by an empty one: the step skips a
    // string and its null, and the empty string stops the loop.
    for (const wchar_t* e = block; *e; e += wcslen(e) + 1)
        env.push_back(Utf8FromWide(e));
    FreeEnvironmentStringsW(block);
    return env;
}

std::string MakeTempDir(const std::string& prefix, const std::string& base) {
    std::string root = base;
    if (root.empty()) {
        wchar_t buf[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
        root = n ? Utf8FromWide(std::wstring_view(buf, n)) : "C:/";
    }
    std::replace(root.begin(), root.end(), '\\', '/');
    // Trimming stops at three characters so that C:/ stays whole; C: alone would mean the current
    // directory of that drive.
    while (root.size() > 3 && root.back() == '/')
        root.pop_back();
    // The result is not looked at, since the root may exist already; if it can't be made, the loop
    // below ends with an empty string.
    CreateDirectoryW(Wide(root).c_str(), nullptr);
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = root + (root.back() == '/' ? "" : "/") + prefix;
        for (int i = 0; i < 6; ++i)
            path += kLetters[pick() % (sizeof kLetters - 1)];
        if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return {};
}

// Waits until the directory can be opened for deletion (at most a second).
void AwaitDirectoryReleased(const std::string& directory) {
    const std::wstring wide = Wide(directory);
    for (int i = 0; i < 200; ++i) {
        // Asking for DELETE fails while another handle does not share deletion;
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory.
        const HANDLE h = CreateFileW(wide.c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return;
        }
        // Waiting would not help with any other error, such as a directory that is already gone.
        if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED)
            return;
        Sleep(5);
    }
}
