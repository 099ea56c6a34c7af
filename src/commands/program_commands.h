// Command 254: an external program, started with the line's fields.
#pragma once

#include <string>

// RunProgram on the line's fields: 0 when it failed (the failure shown).
int CmdRunProgram(std::string& args);
