// Commands 130 to 134: a menu of the item lines that follow the header.
#pragma once

#include <cstdint>
#include <string>

// The header's fields are the item count (not used) and the title. Reads
// the items, lets the user choose when there is at least one, and puts the
// chosen value into the TempValue field of the list's type. 0 after a
// conversion error in an item line, already reported; 1 otherwise.
int CmdMenu(uint8_t command, std::string& args);
