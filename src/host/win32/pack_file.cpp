#include "host/pack_file.h"

#include <windows.h>

// Needs windows.h first.
#include <shellapi.h>

#include "host/win32/host_text.h"

bool HostTakeModeFor(HostFile, const std::string&, bool) {
    return true;
}

std::vector<std::string> HostArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}
