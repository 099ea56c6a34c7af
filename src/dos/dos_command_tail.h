// The command tail of a started program as its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The blank-separated words of the tail ("KAV SAVE.DAT 7" gives KAV,
// SAVE.DAT and 7), with no shell's reading of quotes or other marks.
std::vector<std::string> CommandTailWords(std::string_view tail);
