#include "host/pack_run.h"

#include <windows.h>

#include "host/win32/host_text.h"

std::string MakeRunDirectory() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) return {};
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            std::wstring(base) + L"halvane-run-" +
            std::to_wstring((GetTickCount() + GetCurrentProcessId() * 7919u + attempt) % 1000000);
        if (CreateDirectoryW(name.c_str(), nullptr)) return Utf8FromWide(name);
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}
