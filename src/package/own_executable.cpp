#include "package/own_executable.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <system_error>

std::string OwnExecutablePath() {
    std::error_code error;
#ifdef _WIN32
    std::wstring name(32768, L'\0');  // the longest path Windows knows
    name.resize(GetModuleFileNameW(nullptr, name.data(), DWORD(name.size())));
    const std::filesystem::path path = name;
#else
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
#endif
    // In UTF-8 with forward slashes, as host paths are inside the program.
    const std::u8string text = path.generic_u8string();
    return error || text.empty() ? std::string() : std::string(text.begin(), text.end());
}
