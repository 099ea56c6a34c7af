// Whole-file reads and writes for the packer.
#pragma once

#include <string>
#include <string_view>

bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes bytes to path through a new file of its own in path's directory,
// which takes the name only when it is whole: a failed write leaves a file
// already at path as it was. With executable, the file gets the execute
// bits wherever it has read bits.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool executable);
// True when both paths name one existing file (the same device and inode,
// through links too).
bool SameFile(const std::string& a, const std::string& b);
