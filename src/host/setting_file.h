// The files that settings name (the trace, the event script): only a
// regular file is opened, and the open never waits, so that a FIFO, a
// device or a directory named there cannot hold the run up or feed it
// without end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum class SettingFileUse : uint8_t { Read, Append };

// Opens path for reading, or for appending (made when missing), in binary.
// On failure returns nullptr and why says what is wrong in a few words
// ("not a regular file", or the host's reason).
FILE* OpenSettingFile(const char* path, SettingFileUse use, std::string& why);
