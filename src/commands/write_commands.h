// Commands 90 to 95: writing one value at the working file's position, all
// or nothing and inside 32 bits.
//
// Numbers are written little-endian and exactly as wide as their type
// (byte and short integer 1 byte, word and integer 2, long integer 4); a
// string as its characters without a length byte. A success moves the
// position past the bytes written.
#pragma once

#include <cstdint>
#include <string>

#include "commands/write_codes.h"

// Writes a value of type t (1 to 6) with field 1 of args: a value (a number
// text of the type, or the text itself for strings, cut to 30 characters),
// "<TEMP>" for the TempValue field of the type, or "<?>" followed by the
// bound and prompt fields (strings: the prompt only) to ask the user. An
// asked number starts from the value now in the file, which is left in the
// TempValue field. WriteError also when the current directory takes no
// file (ProbeWritable). Reports only the not-open report and a failed read
// of the value in the file, as the read and seek commands report theirs.
WriteCode WriteValue(int type, std::string& args);

// Command 96: a text written as exactly the given number of bytes (field 1,
// a byte number text), cut or padded with zero bytes, so that it fills a
// fixed field and no more. The text is field 2 as for 95: the text itself,
// "<TEMP>" for the TempValue's string, or "<?>" and the prompt to ask for
// it, cut to the length (at most 30 characters). Codes as WriteValue's.
WriteCode WriteFixedText(std::string& args);
int CmdWriteFixedText(std::string& args);

// The handler of the dispatch row for commands 90 to 95: writes the type
// the command number names, reports a code that has a text as a script
// error and returns the code.
int CmdWriteValue(uint8_t command, std::string& args);
