#include "host/pack_run.h"

#include <windows.h>

#include "host/win32/wide_text.h"

std::string MakeRunDirectory() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) return {};
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            std::wstring(base) + L"halvane-run-" +
            std::to_wstring((GetTickCount() + GetCurrentProcessId() * 7919u + attempt) % 1000000);
        if (CreateDirectoryW(name.c_str(), nullptr)) return Utf8Text(name);
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

// The editor shares our console, so Ctrl+C reaches it; we ignore it while
// we wait.
bool RunEditor(const std::string& editor, const std::string& title, int& code) {
    const std::wstring application = WideText(editor);
    std::wstring line = L"\"" + application + L"\"";
    // The window shows the script, not the temporary editor that carries it.
    SetEnvironmentVariableW(L"HALVANE_TITLE", WideText(title).c_str());
    SetConsoleCtrlHandler(nullptr, TRUE);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    bool ran = false;
    if (CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        DWORD exitCode = 0;
        if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process.hProcess, &exitCode)) {
            // Handed on whole: a crash code too becomes our own exit code.
            code = static_cast<int>(exitCode);
            ran = true;
        }
        CloseHandle(process.hProcess);
    }
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetEnvironmentVariableW(L"HALVANE_TITLE", nullptr);
    return ran;
}
