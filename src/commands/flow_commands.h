// The script's flow: labels (173), the end (172), jumps (46, 120, 174),
// calls (177) and returns (178).
#pragma once

#include <string>

// Command 173: a label line does nothing when it runs.
int CmdLabel(std::string& args);
// Command 172: ends the script.
int CmdEnd(std::string& args);
// Jumps to the line of the label in args; false (reported) when none has it.
bool CmdJump(std::string& args);
// Command 177: as a jump, noting the line and the working file's position
// on the call stack.
bool CmdCall(std::string& args);
// Command 178: back to the line and position of the last call.
bool CmdReturn(std::string& args);
