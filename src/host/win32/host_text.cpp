#include "host/win32/host_text.h"

#include <windows.h>

bool WideFromUtf8(std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                               length) == length;
}

std::string Utf8FromWide(std::wstring_view wide) {
    std::string text;
    if (wide.empty()) return text;
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return text;
    text.resize(static_cast<size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

bool HostWidePath(std::string_view hostPath, std::wstring& wide) {
    if (hostPath.find(':', 2) != std::string_view::npos) return false;
    if (hostPath.find('\0') != std::string_view::npos) return false;
    // The host drops a name's last dots and spaces, so that ".. " would
    // climb a folder: such names name no file.
    for (size_t start = 0; start <= hostPath.size();) {
        size_t end = hostPath.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = hostPath.size();
        const std::string_view name = hostPath.substr(start, end - start);
        if (!name.empty() && name != "." && name != ".." &&
            (name.back() == '.' || name.back() == ' '))
            return false;
        start = end + 1;
    }
    return WideFromUtf8(hostPath, wide);
}
