// The host's side of the DOS services, one implementation per host (posix/
// and win32/). Host paths are the program's own form: "/home/ann/x" on
// POSIX, "C:/Users/ann/x" on Windows (forward slashes, names in UTF-8; the
// host's UTF-16 names are converted at this layer only).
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

bool HostIsDirectory(const std::string& hostPath);
bool HostCurrentDirectory(std::string& hostPath);
// The roots of the drives mapped when HALVANE_DRIVES maps none, by drive
// (0 = A:); empty for a drive left unmapped.
void HostDefaultDrives(std::array<std::string, 26>& roots);

// The host name in hostDirectory that name stands for: the exact name, or
// one that differs only in the case of a to z, or one whose code page form
// does so. Unlisted when the folder cannot be read.
enum class HostMatch : uint8_t { Found, Missing, Unlisted };
HostMatch HostMatchName(const std::string& hostDirectory, const std::string& name,
                        std::string& match);

// The names in a host folder, "." and ".." left out; false when it cannot
// be read.
bool HostListFolder(const std::string& hostFolder, std::vector<std::string>& names);

// Names compared as DOS compares them: only a to z and A to Z are the same
// letters in two cases.
char LowerLetter(char c);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// Whether only a host name that differs in letter case can match name: the
// code page form of a host name beyond ASCII always holds a byte beyond
// ASCII or a "?", so an ASCII name without "?" is matched by case alone.
bool OnlyCaseMatches(std::string_view name);

// The host folder that holds a host path ("/" for "/x", "C:/" for "C:/x").
std::string HostFolderOf(const std::string& hostPath);
std::string HostJoin(const std::string& folder, std::string_view name);
