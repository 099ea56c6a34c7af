// Commands 70 to 75: reading a value at the working file's position into
// the TempValue field of its type.
//
// Numbers are little-endian and exactly as wide as their type. A read that
// gets fewer bytes than it needs fails and leaves the field as it was; a
// successful one advances the position by the bytes read. Each returns 1 on
// success and 0 after a failure it has reported as a script error; a closed
// working file fails with "not opened any file".
#pragma once

#include <string>

// Command 70: tempByte, 1 byte.
int CmdReadByte(std::string& args);
// Command 71: tempWord, 2 bytes.
int CmdReadWord(std::string& args);
// Command 72: tempShortInt, 1 byte.
int CmdReadShortInt(std::string& args);
// Command 73: tempInteger, 2 bytes.
int CmdReadInteger(std::string& args);
// Command 74: tempLongInt, 4 bytes.
int CmdReadLongInt(std::string& args);
// Command 75: tempString becomes the next L characters, L being field 1 as
// a byte number text, taken as 30 when larger. Any byte may be among them.
// L = 0 gives the empty text and reads nothing.
int CmdReadString(std::string& args);
