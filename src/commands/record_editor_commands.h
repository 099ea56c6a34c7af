// Command 190: the record editor over the working file's records.
#pragma once

#include <string>

// EditRecords on the line: 0 when the script goes on, 1 after a reported
// script error.
int CmdEditRecords(std::string& args);
