// The main window's status area, a scrolling log of one-line messages, and
// the script error report written into it.
#pragma once

#include <string_view>

constexpr int kStatusCells = 68;

// The white box with its black outline inside the main window.
void DrawStatusArea();
// Scrolls the area up one line and writes text (cut to 68 characters) on
// the bottom line, one 8-pixel cell per character.
void ShowStatusLine(std::string_view text);
// "Error in line:" with the current line number and the text in the status
// area, then the error box that ends the script.
void ReportScriptError(std::string_view text);
