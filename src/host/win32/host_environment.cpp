/*
 * Reads the environment of the process and its temporary folder through the wide Windows calls and
 * returns them as UTF-8.
 */
#include "host/host_environment.h"

#include <windows.h>

#include "host/host_path.h"
#include "host/win32/host_text.h"

// The host compares the names without regard to case itself.
bool HostGetEnv(const std::string& upper, std::string& value) {
    std::wstring name;
    if (!WideFromUtf8(upper, name) || name.empty()) return false;
    // An empty variable also gives length 0, so a stale ERROR_ENVVAR_NOT_FOUND left by an earlier
    // call would make it look missing.
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (length == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        value.clear();
        return true;
    }
    std::wstring wide(length, L'\0');
    length = GetEnvironmentVariableW(name.c_str(), wide.data(), length);
    // On success the ending zero is no longer counted; a length that is not smaller means the
    // value grew between the calls.
    if (length >= wide.size()) return false;
    wide.resize(length);
    value = Utf8FromWide(wide);
    return true;
}

std::vector<std::string> HostEnvironment() {
    std::vector<std::string> variables;
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) return variables;
    for (const wchar_t* entry = block; *entry != L'\0';) {
        const std::wstring_view text = entry;
        variables.push_back(Utf8FromWide(text));
        entry += text.size() + 1;
    }
    FreeEnvironmentStringsW(block);
    return variables;
}

std::string HostTempDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::string path =
        length > 0 && length <= MAX_PATH ? HostPathForm(Utf8FromWide({buffer, length})) : "C:/";
    // "C:/TEMP/" becomes "C:/TEMP", but "C:/" keeps its slash, which belongs to the root.
    while (path.size() > HostRootLength(path) && path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
