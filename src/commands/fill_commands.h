// Commands 240 to 244: writing one number value a given number of times at
// the working file's position.
#pragma once

#include <cstdint>
#include <string>

#include "commands/write_codes.h"

// Fills for type t (1 to 5) with field 1 of args as the count and field 2
// as the value, both long-integer number texts. The low 1, 2 or 4 bytes of
// the value are written count times, little-endian, and the position moves
// past them; a count below 1 writes nothing. A fill that would grow the
// file past the last position 32 bits address writes nothing. A write that
// falls short gives WriteError: a fill that grows the file leaves it as it
// was, one within the file the values already written. So does a file that
// lost its name while open. Unlike command 90 to 95
// writes, the current directory need not take a file. Reports only the
// not-open report.
WriteCode FillValues(int type, std::string& args);

// The handler of the dispatch row for commands 240 to 244: fills with the
// type the command number names, reports a code that has a text as a
// script error and returns the code.
int CmdFill(uint8_t command, std::string& args);
