// Passing over the statement after a condition that did not hold.
#pragma once

#include <string>

// Shows the comment and error lines that follow the current line in the
// status area, then passes over the next statement; currentLine is left on
// the last line passed over.
void SkipNextStatement();
// The text of a comment or error line after its first field, without a
// leading ";".
std::string PlainLineText(std::string line);
