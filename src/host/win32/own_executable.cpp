#include "host/own_executable.h"

#include <windows.h>

#include "host/win32/host_text.h"

std::string OwnExecutablePath() {
    std::wstring name(32768, L'\0');  // the longest path Windows knows
    name.resize(GetModuleFileNameW(nullptr, name.data(), DWORD(name.size())));
    // In UTF-8 with forward slashes, as host paths are inside the program.
    std::string text = Utf8FromWide(name);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}
