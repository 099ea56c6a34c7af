// The command line of a Windows program, which takes its arguments as one
// text that its C runtime splits. Portable, so that every host tests it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command line that a Windows program's C runtime splits back into
// exactly the program and these words, whatever characters they hold.
std::string WindowsArgumentLine(std::string_view program, const std::vector<std::string>& words);
