// Commands 30 to 35 and 40 to 45: searching the working file forward from
// its position for the bytes of one value of type t (command - 29 or
// command - 39), and leaving the position at the first byte of the match.
//
// Field 1 is the value (a number text, or the text itself for strings),
// "<TEMP>" for the TempValue field of the type, or "<?>" followed by the
// low bound, high bound and prompt (strings: the prompt only) to ask it.
// The value is stored in the TempValue field of its type before the search
// starts, so it stays there whether it is found or not. A string is matched
// without regard to the case of a to z; numbers are matched exactly, as
// their little-endian bytes. A literal string longer than 30 characters is
// searched for whole; the TempValue keeps its first 30.
//
// Where the position is left: at the match (found), at the end of the file
// (not found), where the search stood (read error, user break), unchanged
// otherwise. A second search finds the same match unless the script moves
// on first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class FindCode : uint8_t {
    Found = 0,
    Closed = 1,  // "not opened any file", already reported
    NoValue = 2,
    ConversionError = 3,
    NoMemory = 4,
    ReadError = 5,
    UserBreak = 6,
    NotFound = 7,
};

// The report text of a code; empty for Found and Closed.
std::string_view FindCodeText(FindCode code);

// Command 30 to 35: every failure ends the script, "value not found"
// included; codes 2 to 7 are reported as a script error.
int CmdFindValue(uint8_t command, std::string& args);
// Command 40 to 45: codes 2 to 7 are written to the status area and the
// script goes on; code 0 makes the loop pass over the next statement.
int CmdTryFindValue(uint8_t command, std::string& args);

// Takes the value of type t (1 to 6) from the fields as the find commands
// do, asking the user for "<?>", and gives its bytes as they lie in the
// file. Sets the TempValue field of the type when it returns Found.
FindCode TakeFindValue(int type, std::string& args, std::string& pattern);

// Searches the open working file from its position for pattern, in blocks
// of 16384 bytes, with the progress window up and an Esc test after each
// block. ignoreCase folds a to z on both sides. An empty pattern is never
// found.
FindCode SearchWorkingFile(std::string_view pattern, bool ignoreCase);
