// The host's side of the DOS file, find, environment and time services, one
// implementation per host (posix/ and win32/). Host paths are the program's
// own form (host_path.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// Paths, names and folders (HostRootLength, HostPathForm, HostListFolder...).
#include "host/host_path.h"

struct DosFile;
struct DosFindEntry;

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
