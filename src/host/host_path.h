// The host's paths, names and folders: the few calls the DOS path services
// stand on, one implementation per host (posix/, win32/). Host paths are
// the program's own form: "/home/ann/x" on POSIX, "C:/Users/ann/x" on
// Windows (forward slashes, names in UTF-8; the host's UTF-16 names are
// converted in the host's own files only).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How many characters of path are a host root ("/", or "C:/" on Windows);
// 0 when path is no host path.
size_t HostRootLength(std::string_view path);
// A path as the host's settings and services give it, in the program's
// form ("E:\games" becomes "E:/games" on Windows; as it is on POSIX).
std::string HostPathForm(std::string_view text);
// A host path as started programs take it ("C:\Users\ann" on Windows).
std::string HostNativeForm(std::string_view hostPath);
// Whether two names of a host path name the same thing: the same bytes on
// POSIX, the same names but for letter case on Windows.
bool HostSameName(std::string_view a, std::string_view b);

bool HostCurrentDirectory(std::string& hostPath);
// The roots of the drives mapped when HALVANE_DRIVES maps none, by drive
// (0 = A:); empty for a drive left unmapped.
void HostDefaultDrives(std::array<std::string, 26>& roots);

// What a host path names, symbolic links followed.
struct HostPathInfo {
    bool isDirectory;
    // The identity of what is named where the host has one (POSIX), so
    // that a folder put in the place of another is told from it; 0 on
    // Windows.
    uint64_t device;
    uint64_t inode;
    // A POSIX folder's size, which grows with its entries; 0 on Windows.
    uint64_t size;
};
// False when the path names nothing.
bool HostStat(const std::string& hostPath, HostPathInfo& info);

inline bool HostIsDirectory(const std::string& hostPath) {
    HostPathInfo info = {};
    return HostStat(hostPath, info) && info.isDirectory;
}

// Whether the host finds names without regard to letter case itself
// (Windows): a name it does not find differs from every name in the folder
// in more than the case of a to z.
extern const bool kHostMatchesCase;

// Whether the host's names are text (Windows: UTF-16, UTF-8 here), so that
// a name in the script's code page must become those characters, or bytes
// taken as they are (POSIX).
extern const bool kHostNamesAreText;

// Whether a folder holds an entry of this name, a symbolic link counting as
// itself, and the host's own spelling of the name: the name itself on
// POSIX; on Windows, which finds names without regard to case and by their
// short 8.3 forms too, the name as the folder holds it.
bool HostLookUpName(const std::string& hostFolder, const std::string& name, std::string& hostName);

// The names in a host folder, "." and ".." left out; false when it cannot
// be read.
bool HostListFolder(const std::string& hostFolder, std::vector<std::string>& names);
// The names in a host folder with what the listing itself tells of each:
// a folder, something else, or not told (a symbolic link, or a file
// system that does not say), which only a look at the entry settles.
enum class HostNameKind : uint8_t { Folder, Other, Unknown };
struct HostListedName {
    std::string name;
    HostNameKind kind;
};
bool HostListFolderKinds(const std::string& hostFolder, std::vector<HostListedName>& names);
// The same, with what the folder read is, told from the very folder listed,
// so that a folder that takes the path meanwhile is never listed under the
// identity of the one it replaced.
bool HostListFolderAndStat(const std::string& hostFolder, std::vector<std::string>& names,
                           HostPathInfo& folder);

// Makes a new folder, only for the user where the host has such rights
// (POSIX mode 0700; on Windows the rights it inherits): Taken when
// anything bears the name already, never through a link.
enum class HostFolderMade : uint8_t { Made, Taken, Failed };
HostFolderMade HostMakeFolder(const std::string& path);
// Removes an empty folder; a link is not followed.
bool HostRemoveFolder(const std::string& path);

// The host folder that holds a host path ("/" for "/x", "C:/" for "C:/x"),
// and a name joined to a folder: the same on every host.
std::string HostFolderOf(const std::string& hostPath);
std::string HostJoin(const std::string& folder, std::string_view name);
