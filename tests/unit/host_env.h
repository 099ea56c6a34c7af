// Host file names from UTF-8 and modification times to the nanosecond
// (Windows keeps them in steps of 100 ns), the same on POSIX and Windows.
// The host's headers stay in host_env.cpp: windows.h would rename names
// of the program's own (DrawText) in every test that includes this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A path for std::filesystem from the program's host path text (UTF-8 on
// Windows, bytes on POSIX), and back.
std::filesystem::path HostFsPath(const std::string& text);
std::string HostFsText(const std::filesystem::path& path);

bool SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds);
bool Modified(const std::string& path, int64_t& seconds, int64_t& nanoseconds);
