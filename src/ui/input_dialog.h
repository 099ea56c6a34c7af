// The text entry dialog: a movable window with a title, a framed input
// line and OK and Cancel buttons.
#pragma once

#include <string>
#include <string_view>

constexpr int kInputDialogHeight = 125;

// The characters a dialog of width w holds: w div 8 - 5.
int InputDialogMaxLen(int w);

// Asks for a text in a window at (x, y) of width w (at least 210) filled
// with initial. result is the edited text when confirmed with Enter or OK;
// empty when cancelled with Esc or Cancel, or when the window cannot be
// shown (short of memory, or not on the screen).
void InputDialog(std::string& result, int x, int y, int w, std::string_view title,
                 std::string_view initial);

// The width AskText gives its window: the hint, widened to hold the title,
// at least 240 and at most 629.
int AskTextWidth(int width, std::string_view title);
// The input dialog sized by AskTextWidth, centred across the screen at row 178.
void AskText(std::string& result, int width, std::string_view title, std::string_view initial);
void AskTextBlank(std::string& result, int width, std::string_view title);
