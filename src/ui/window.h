// The window frame every dialog draws, and moving a window by its title
// bar with a dotted outline.
#pragma once

#include <cstdint>
#include <string_view>

// Draws the frame of the window covering x to x + w and y to y + h: the
// light grey body, black outline, cyan title bar with the white title and
// the double border of the client area (x + 7 to x + w - 7, y + 26 to
// y + h - 7). Columns x and x + w and rows y and y + h keep what lay there.
// The caller hides the pointer and keeps the background.
void DrawWindow(int x, int y, int w, int h, std::string_view title);

// Lets the user move a dotted outline of a w x h window while the left
// button is held. px, py come in as the pointer position of the press and
// go out as the window's new top-left corner (x, y when no drag could be
// made); the mouse keeps its place relative to the window.
void DragOutline(int x, int y, int w, int h, int& px, int& py);

// When the pass's pointer is over the title bar of the window and the left
// button is held, drags it. True when it moved: x and y hold the new corner,
// the old place is restored, area holds the new place's background, and the
// caller redraws the whole window there.
bool MoveWindowByTitle(int& x, int& y, int w, int h, uint8_t* area);
// The same for a window kept in an upper and a lower area.
bool MoveSplitWindowByTitle(int& x, int& y, int w, int h, uint8_t* upperArea, uint8_t* lowerArea);
