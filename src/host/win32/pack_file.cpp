#include "host/pack_file.h"

#include <windows.h>

// Needs windows.h first.
#include <shellapi.h>

#include <filesystem>
#include <memory>

#include "host/win32/wide_text.h"

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle OpenHandle(const std::wstring& path, DWORD access, DWORD creation, DWORD flags = 0) {
    HANDLE handle =
        CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, creation, flags, nullptr);
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
        DWORD done = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const std::wstring name = WideText(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const Handle file = OpenHandle(name, GENERIC_READ, OPEN_EXISTING);
    if (!file) return false;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buffer, got);
    }
}

// Windows has no execute bits: a program is one by its name.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool) {
    const std::filesystem::path target = std::filesystem::path(WideText(path));
    if (target.filename().empty()) return false;
    // CREATE_NEW takes the name exclusively, so no file of another is reused.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary =
            (target.parent_path() /
             (L"." + target.filename().wstring() + L"." +
              std::to_wstring((GetTickCount() + GetCurrentProcessId() * 7919u + attempt) %
                              1000000)))
                .wstring();
        Handle file = OpenHandle(temporary, GENERIC_WRITE, CREATE_NEW);
        if (!file) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return false;
        }
        const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
        file.reset();
        if (!written || !MoveFileExW(temporary.c_str(), target.wstring().c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileW(temporary.c_str());
            return false;
        }
        return true;
    }
    return false;
}

// One file when both are on one volume with one file index.
bool SameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first = {}, second = {};
    const Handle one = OpenHandle(WideText(a), 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    const Handle two = OpenHandle(WideText(b), 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!one || !two || !GetFileInformationByHandle(one.get(), &first) ||
        !GetFileInformationByHandle(two.get(), &second))
        return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::vector<std::string> HostArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}
