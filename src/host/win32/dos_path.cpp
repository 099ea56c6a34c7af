/*
 * Ties the path texts of the program, UTF-8 with forward slashes, to the Windows file system,
 * widening them for each system call. Name lookup asks the host for the one entry first and falls
 * back to comparing a whole folder listing in the code page form. Listings are read anew on each
 * call, so there is no shared state to keep in step with the disk.
 */
#include "dos/dos_path.h"

#include <windows.h>

#include <algorithm>

#include "host/dos_host.h"
#include "host/win32/host_text.h"
#include "values/codepage.h"

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

DWORD AttributesOf(const std::string& hostPath) {
    std::wstring wide;
    if (!HostWidePath(hostPath, wide)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(wide.c_str());
}

}  // namespace

size_t HostRootLength(std::string_view path) {
    // The slash is part of the root: "C:/GAMES" gives 3, while "C:GAMES" and "C:\GAMES" give 0, so
    // a native path has to pass through HostPathForm first.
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
    // A text that cannot be widened equals only its exact byte twin, caught above.
    if (!WideFromUtf8(a, wideA) || !WideFromUtf8(b, wideB)) return false;
    return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

bool HostIsDirectory(const std::string& hostPath) {
    const DWORD attributes = AttributesOf(hostPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HostCurrentDirectory(std::string& hostPath) {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return false;
    std::wstring wide(length, L'\0');
    const DWORD got = GetCurrentDirectoryW(length, wide.data());
    // The first call counted the ending zero and a successful second one does not, so a result
    // that is not smaller means the directory changed to a longer one in between.
    if (got == 0 || got >= length) return false;
    wide.resize(got);
    hostPath = HostPathForm(Utf8FromWide(wide));
    // A current directory without a drive letter, such as a network share, gives false, though
    // hostPath is already overwritten by then.
    return HostRootLength(hostPath) > 0;
}

void HostDefaultDrives(std::array<std::string, 26>& roots) {
    // A drive without a disk in it fails its lookups instead of asking the
    // player in a box of the system's.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
    roots = {};
    const DWORD drives = GetLogicalDrives();
    for (int drive = 0; drive < 26; ++drive) {
        // Bit 0 stands for A:, so a mask of 0x0C fills roots[2] with "C:/" and roots[3] with
        // "D:/"; the other roots stay empty.
        if (drives & (DWORD(1) << drive)) roots[drive] = {static_cast<char>('A' + drive), ':', '/'};
    }
}

bool HostListFolder(const std::string& hostFolder, std::vector<std::string>& names) {
    std::wstring wide;
    if (!HostWidePath(HostJoin(hostFolder, "*"), wide)) return false;
    WIN32_FIND_DATAW found = {};
    const HANDLE listing =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    // The root of an empty drive has no . or .. for the mask to match: that is an empty listing,
    // not a failure.
    if (listing == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

// The host itself takes names without regard to case and tells the name
// it has (also for a short 8.3 name); only a name in the code page form of
// a UTF-8 host name needs the folder listed.
HostMatch HostMatchName(const std::string& hostDirectory, const std::string& name,
                        std::string& match) {
    std::wstring wide;
    // Wildcards are no part of a name: the host would take them as a mask.
    if (name.find_first_of("*?") == std::string::npos &&
        HostWidePath(HostJoin(hostDirectory, name), wide)) {
        WIN32_FIND_DATAW found = {};
        const HANDLE entry = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found,
                                              FindExSearchNameMatch, nullptr, 0);
        if (entry != INVALID_HANDLE_VALUE) {
            FindClose(entry);
            match = Utf8FromWide(found.cFileName);
            return HostMatch::Found;
        }
    }
    if (OnlyCaseMatches(name)) return HostMatch::Missing;
    std::vector<std::string> names;
    if (!HostListFolder(hostDirectory, names)) return HostMatch::Unlisted;
    bool found = false;
    for (const std::string& candidate : names) {
        // Several host names can share one code page form; the smallest in byte order wins, so the
        // answer does not hang on the order of the listing.
        if ((!found || candidate < match) &&
            SameIgnoringCase(HostNameToCodePage(candidate), name)) {
            match = candidate;
            found = true;
        }
    }
    return found ? HostMatch::Found : HostMatch::Missing;
}

std::vector<std::string> HostFolderNames(const std::string& hostFolder,
                                         bool (*keep)(std::string_view name)) {
    std::vector<std::string> names;
    // A folder that cannot be listed looks the same to the caller as an empty one.
    if (!HostListFolder(hostFolder, names)) return {};
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& name) { return !keep(name); }),
                names.end());
    return names;
}

// Nothing is kept: the host matches the names itself.
void DosPathsDropListings() {}
