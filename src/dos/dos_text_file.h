// Reading text files line by line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_file.h"

// An open text file with its read buffer.
struct DosTextFile {
    DosFile file;
    std::array<uint8_t, 65536> buffer = {};
    uint32_t filled = 0;
    uint32_t next = 0;
    // No more text: the file's end, or a Ctrl-Z byte, which ends DOS text.
    bool atEnd = false;
    bool failed = false;
};

constexpr size_t kLongestTextLine = 255;
// The most bytes a line may hold before its end; a longer one is no text
// line and fails the read, so that one line never reads a file through.
constexpr size_t kLongestReadLine = 1048576;

bool DosTextOpen(std::string_view path, DosTextFile& text);
// Reads one line: it ends at CR LF or at a lone LF, which are not part of
// it. A longer line is cut to 255 characters and the rest of it skipped. At
// the end of the file the line is empty. False on a read error and for a
// line of more than kLongestReadLine bytes, which both end the text.
bool DosTextReadLine(DosTextFile& text, std::string& line);
// True when no text is left; also after a read error.
bool DosTextEof(DosTextFile& text);
bool DosTextClose(DosTextFile& text);
