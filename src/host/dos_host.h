// The host's side of the DOS services, one implementation per host (posix/
// and win32/). Host paths are the program's own form: "/home/ann/x" on
// POSIX, "C:/Users/ann/x" on Windows (forward slashes, names in UTF-8; the
// host's UTF-16 names are converted at this layer only).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct DosFile;
struct DosFindEntry;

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
// A directory entry by its host name: attributes, packed time and size.
bool HostFindEntry(const std::string& hostFolder, const std::string& name, DosFindEntry& entry);

// A host time as local time.
bool HostLocalTime(time_t hostTime, struct tm& local);

// A variable's value by its name in upper case, and the whole environment
// as "NAME=value" lines, in UTF-8.
bool HostGetEnv(const std::string& upperName, std::string& value);
std::vector<std::string> HostEnvironment();

// Fills bytes with the host's noise for fresh names; false when it has none
// to give.
bool HostNoise(uint8_t* bytes, size_t count);

// One read or write of at most count bytes at the file's position, which
// may do fewer; false on a host error.
bool HostRead(DosFile& file, uint8_t* bytes, uint32_t count, uint32_t& got);
bool HostWrite(DosFile& file, const uint8_t* bytes, uint32_t count, uint32_t& put);

// Names compared as DOS compares them: only a to z and A to Z are the same
// letters in two cases.
char LowerLetter(char c);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// Whether only a host name that differs in letter case can match name: the
// code page form of a host name beyond ASCII always holds a byte beyond
// ASCII or a "?", so an ASCII name without "?" is matched by case alone.
bool OnlyCaseMatches(std::string_view name);

// The runner's own temporary names: ".KAV~" + 8 letters or digits + ".TMP".
bool IsOwnTemporaryName(std::string_view name);
std::string FreshOwnName();
// The few fixed names own temporary files are made under first
// (".KAV~BACKUP00.TMP" to ".KAV~BACKUP15.TMP"), so that a leftover of a
// killed run is found again by trying each, without listing a folder that
// may hold thousands of files. Fresh names are used only while every one
// of them is taken.
constexpr int kOwnSlots = 16;
// The name of the nth try at a new own temporary file: the fixed names in
// turn, then fresh ones, kOwnTries in all.
constexpr int kOwnTries = kOwnSlots + 100;
std::string OwnTryName(int attempt);
// Removes an own temporary file that no running program holds; true when
// nothing is left under the host name.
bool HostRemoveIfLeftover(const std::string& hostPath);
// The host folder that holds a host path ("/" for "/x", "C:/" for "C:/x").
std::string HostFolderOf(const std::string& hostPath);
std::string HostJoin(const std::string& folder, std::string_view name);
