// The input line: one line of text in fixed 8-pixel character cells with
// an insertion cursor, its editing keys, the Polish letters typed with Alt
// and the special characters typed with Ctrl. EditLine edits in place
// inside a caller's window; the input dialog builds on the same state.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

// The colours of the field's characters and cells (0 black and 7 light
// grey at start). The input dialog sets them to 0 and 7 while it is open;
// EditLine uses them as they are.
uint8_t& InputTextColour();
uint8_t& InputBackColour();

// The edit state of one call. The text is left followed by right; the
// cursor sits between them, under cell left.size() + 1.
struct InputLine {
    int cellLeft = 0;  // left edge of cell 1; cell i starts 8 (i - 1) further right
    int cellY = 0;     // reference row: a cell covers rows cellY + 1 to cellY + 15
    int maxLen = 0;    // the most characters the field holds (0 to 255)
    // The rightmost column the cursor bar may paint, so that the bar after
    // a full field stays off the frame around it.
    int markLimit = std::numeric_limits<int>::max();
    std::string left, right;
};

enum class InputKeyResult : uint8_t { None, Accept, Cancel };

int InputCellX(const InputLine& line, int cell);
int InputTotal(const InputLine& line);
// Paints one cell with its background and the character.
void PaintInputCell(const InputLine& line, int cell, uint8_t c);
// The cursor bar on the bottom row of the cell at the insertion point.
void DrawInputMark(const InputLine& line, int colour);
// Every character in its cell, then the cursor mark.
void DrawInputLine(const InputLine& line);
// Inserts c at the cursor when the field has room; the characters after
// the cursor move one cell right. A full field ignores it.
void PlaceInputCharacter(InputLine& line, uint8_t c);
// Puts the cursor before character count + 1, redrawing the mark.
void MoveInputCursor(InputLine& line, int count);
// Handles one waiting key (the second code of an extended key is read at
// once), draws the cursor mark again and drops every key that queued up
// meanwhile, so key repeat never runs ahead. The pointer must be hidden.
InputKeyResult HandleInputKey(InputLine& line);

// Edits text in place at (x, y) inside the caller's window, at most maxLen
// characters. True when accepted with Enter or a left click (text holds the
// result); false when cancelled with Esc or a right click (text is emptied).
bool EditLine(int x, int y, int maxLen, std::string& text);
