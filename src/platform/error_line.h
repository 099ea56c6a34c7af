// A line on standard error, put together from its parts.
#pragma once

#include <initializer_list>
#include <string_view>

// Writes the parts and a line end to standard error in one write, so that
// the line is not split among other output.
void ErrorLine(std::initializer_list<std::string_view> parts);
