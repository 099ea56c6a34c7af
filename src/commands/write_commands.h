// Commands 90 to 95: writing one value at the working file's position, and
// what the write and fill commands share: their result codes, the backup
// copy before the first change, and writes that stay inside 32 bits.
//
// Numbers are written little-endian and exactly as wide as their type
// (byte and short integer 1 byte, word and integer 2, long integer 4); a
// string as its characters without a length byte. A success moves the
// position past the bytes written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class WriteCode : uint8_t {
    Done = 0,
    NotOpen = 1,          // "not opened any file" has been reported already
    NeedValue = 2,        // "need value to write"
    ConversionError = 3,  // "conversion error"
    ReadError = 4,        // "read error"
    WriteError = 5,       // "write error"
    UserBreak = 6,        // "user break"
};

// The text a code is reported with; empty for Done and NotOpen.
std::string_view WriteCodeText(WriteCode code);
// Reports a code that has a text as a script error; returns the code as
// the handler's result.
int ReportWriteCode(WriteCode code);

// The working file must be open (else the not-open report, NotOpen). While
// no backup has been made for it, makes one quietly (a failure only shows
// in the status area) and puts the position back; ReadError when the
// position cannot be taken or restored.
WriteCode PrepareWrite();

// Writes count bytes at the position, all or nothing: when a write falls
// short the file gets back its old size and bytes. False then, and when the
// file would grow past the last position 32 bits address, or no longer
// bears its name (erased, moved or replaced).
bool WriteWorkingBytes(const void* bytes, uint32_t count);

// Writes a value of type t (1 to 6) with field 1 of args: a value (a number
// text of the type, or the text itself for strings, cut to 30 characters),
// "<TEMP>" for the TempValue field of the type, or "<?>" followed by the
// bound and prompt fields (strings: the prompt only) to ask the user. An
// asked number starts from the value now in the file, which is left in the
// TempValue field. WriteError also when the current directory takes no
// file (ProbeWritable). Reports only what other commands report on its way
// (the not-open report, a failed read of the value in the file).
WriteCode WriteValue(int type, std::string& args);

// The handler of the dispatch row for commands 90 to 95: writes the type
// the command number names, reports a code that has a text as a script
// error and returns the code.
int CmdWriteValue(uint8_t command, std::string& args);
