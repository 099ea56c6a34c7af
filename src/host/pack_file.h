// Whole-file reads and writes for the packer, over the host's file
// primitives (pack_file.cpp); each host gives the rest (posix/, win32/).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_file.h"

// A name in UTF-8 as a path, and a path as such a name: std::filesystem's
// own narrow forms are the ANSI code page on Windows, not UTF-8.
inline std::filesystem::path HostPath(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}
inline std::string HostName(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes bytes to path through a new file of its own in path's directory,
// which takes the name only when it is whole: a failed write leaves a file
// already at path as it was. With executable, the file gets the execute
// bits wherever it has read bits.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool executable);
// True when both paths name one existing file (the same device and inode,
// through links too).
bool SameFile(const std::string& a, const std::string& b);

// What each host gives of its own. HostTakeModeFor gives a file written
// for path the mode path calls for: on POSIX the mode
// of a file already there, else that of a new file, with the execute bits
// wherever it has read bits when executable. Windows has no execute bits:
// a program is one by its name.
bool HostTakeModeFor(HostFile file, const std::string& path, bool executable);
// The program's arguments after its name, in UTF-8 as the functions above
// take names (on Windows read from the wide command line, not the ANSI
// argv).
std::vector<std::string> HostArguments(int argc, char** argv);
