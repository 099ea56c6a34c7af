#include "host/host_path.h"

#include <windows.h>

#include <algorithm>

#include "host/win32/host_text.h"

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Joined(const std::string& folder, std::string_view name) {
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

DWORD AttributesOf(const std::string& hostPath) {
    std::wstring wide;
    if (!HostWidePath(hostPath, wide)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(wide.c_str());
}

}  // namespace

size_t HostRootLength(std::string_view path) {
    return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '/' ? 3 : 0;
}

std::string HostPathForm(std::string_view text) {
    std::string path(text);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string HostNativeForm(std::string_view hostPath) {
    std::string path(hostPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool HostSameName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    std::wstring wideA, wideB;
    if (!WideFromUtf8(a, wideA) || !WideFromUtf8(b, wideB)) return false;
    return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

bool HostCurrentDirectory(std::string& hostPath) {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return false;
    std::wstring wide(length, L'\0');
    const DWORD got = GetCurrentDirectoryW(length, wide.data());
    if (got == 0 || got >= length) return false;
    wide.resize(got);
    hostPath = HostPathForm(Utf8FromWide(wide));
    return HostRootLength(hostPath) > 0;
}

void HostDefaultDrives(std::array<std::string, 26>& roots) {
    // A drive without a disk in it fails its lookups instead of asking the
    // player in a box of the system's.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
    roots = {};
    const DWORD drives = GetLogicalDrives();
    for (int drive = 0; drive < 26; ++drive) {
        if (drives & (DWORD(1) << drive)) roots[drive] = {static_cast<char>('A' + drive), ':', '/'};
    }
}

// Only whether it is a folder: nothing is kept by a folder's identity here.
bool HostStat(const std::string& hostPath, HostPathInfo& info) {
    const DWORD attributes = AttributesOf(hostPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    info = {};
    info.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

const bool kHostMatchesCase = true;
const bool kHostNamesAreText = true;

// The host itself takes names without regard to case and tells the name
// it has (also for a short 8.3 name).
bool HostLookUpName(const std::string& hostFolder, const std::string& name, std::string& hostName) {
    // Wildcards are no part of a name: the host would take them as a mask.
    if (name.find_first_of("*?") != std::string::npos) return false;
    std::wstring wide;
    if (!HostWidePath(Joined(hostFolder, name), wide)) return false;
    WIN32_FIND_DATAW found = {};
    const HANDLE entry =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (entry == INVALID_HANDLE_VALUE) return false;
    FindClose(entry);
    hostName = Utf8FromWide(found.cFileName);
    return true;
}

namespace {

// Each entry of a folder but "." and "..", handed to take.
template <typename Take>
bool ListFolder(const std::string& hostFolder, Take take) {
    std::wstring wide;
    if (!HostWidePath(Joined(hostFolder, "*"), wide)) return false;
    WIN32_FIND_DATAW found = {};
    const HANDLE listing =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") take(found, name);
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

}  // namespace

bool HostListFolder(const std::string& hostFolder, std::vector<std::string>& names) {
    return ListFolder(hostFolder, [&](const WIN32_FIND_DATAW&, std::wstring_view name) {
        names.push_back(Utf8FromWide(name));
    });
}

bool HostListFolderKinds(const std::string& hostFolder, std::vector<HostListedName>& names) {
    return ListFolder(hostFolder, [&](const WIN32_FIND_DATAW& found, std::wstring_view name) {
        HostNameKind kind = HostNameKind::Other;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) kind = HostNameKind::Folder;
        // A link leads to what only a look at it tells.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) kind = HostNameKind::Unknown;
        names.push_back({Utf8FromWide(name), kind});
    });
}

bool HostListFolderAndStat(const std::string& hostFolder, std::vector<std::string>& names,
                           HostPathInfo& folder) {
    return HostListFolder(hostFolder, names) && HostStat(hostFolder, folder);
}

HostFolderMade HostMakeFolder(const std::string& path) {
    std::wstring wide;
    if (!HostWidePath(path, wide)) return HostFolderMade::Failed;
    if (CreateDirectoryW(wide.c_str(), nullptr)) return HostFolderMade::Made;
    return GetLastError() == ERROR_ALREADY_EXISTS ? HostFolderMade::Taken : HostFolderMade::Failed;
}

bool HostRemoveFolder(const std::string& path) {
    std::wstring wide;
    return HostWidePath(path, wide) && RemoveDirectoryW(wide.c_str());
}
