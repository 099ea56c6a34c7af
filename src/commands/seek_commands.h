// Commands 50 to 54: moving the working file's byte position.
//
// Each returns 1 on success and 0 after a failure it has reported as a
// script error. A closed working file fails with "not opened any file".
// The new position must lie between 0 and the last position 32 bits
// address; a move before the start fails at once and the position stays.
// Positions past the end of the file are accepted.
#pragma once

#include <string>

// Command 50: position 0.
int CmdSeekBegin(std::string& args);
// Command 51: position n, field 1 a long-integer number text, or "<TEMP>"
// for the TempValue's long integer part (as for 52 and 53).
int CmdSeekAbsolute(std::string& args);
// Command 52: position + n (n may be negative).
int CmdSeekForward(std::string& args);
// Command 53: position - n (n may be negative).
int CmdSeekBackward(std::string& args);
// Command 54: position = the file's size.
int CmdSeekEnd(std::string& args);
