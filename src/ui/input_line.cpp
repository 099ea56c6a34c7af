/*
 * Edits one line of text held as two strings split at the cursor, and keeps the screen in step by
 * repainting just the cells that change. HandleInputKey takes a key, passes it to an insert,
 * delete or cursor step, then draws the cursor mark. The mark's place is worked out from the
 * length of left, so each edit erases the mark before it changes the text, and inserting or
 * deleting leaves it off for the caller to draw. EditLine runs its own loop over these steps.
 */
#include "ui/input_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/key_names.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "values/codepage.h"

// Shared by all input lines and read at the moment of painting: a new colour shows only in what is
// painted afterwards.
static struct {
    uint8_t textColour = 0;
    uint8_t backColour = 7;
} inputColours = {};

uint8_t& InputTextColour() {
    return inputColours.textColour;
}
uint8_t& InputBackColour() {
    return inputColours.backColour;
}

namespace {

constexpr int kCellWidth = 8;
constexpr uint8_t kMarkGlyph = 250;  // seven pixels on row 15 of its cell, columns 1 to 7

// Ctrl+Page Up, Ctrl+Right and Ctrl+Page Down type the alignment bytes of
// the message markup.
constexpr std::array<uint8_t, 3> kAlignScans = {kScanCtrlPageUp, kScanCtrlRight, kScanCtrlPageDown};

void ClearInputCell(const InputLine& line, int cell) {
    FillBox(InputCellX(line, cell), line.cellY + 1, kCellWidth, 15, InputBackColour());
}

// Has to run before left changes, or the bar would be erased in the wrong cell and the old one
// would stay.
void RemoveMark(const InputLine& line) {
    DrawInputMark(line, InputBackColour());
}

// Paints the characters after the cursor in their cells.
void RepaintRight(const InputLine& line) {
    int cell = int(line.left.size()) + 1;
    for (unsigned char c : line.right)
        PaintInputCell(line, cell++, c);
}

void Backspace(InputLine& line) {
    if (line.left.empty()) return;
    RemoveMark(line);
    // With AB before and CD after the cursor, cells 2 and 4 are cleared, then C and D are painted
    // in cells 2 and 3. With nothing after the cursor both calls clear the same cell.
    ClearInputCell(line, int(line.left.size()));
    ClearInputCell(line, InputTotal(line));
    line.left.pop_back();
    RepaintRight(line);
}

void DeleteAtCursor(InputLine& line) {
    if (line.right.empty()) return;
    RemoveMark(line);
    // No character is repainted into the old last cell, so it is cleared here, while the total
    // still counts the deleted one.
    ClearInputCell(line, InputTotal(line));
    line.right.erase(0, 1);
    RepaintRight(line);
}

void HandleExtendedKey(InputLine& line, uint8_t scan) {
    for (const AltLetter& letter : kAltLetters) {
        // The table holds characters, so each is turned into its scan code to compare. Both cases
        // share that code; Shift decides between them.
        if (ScanCodeOfCharacter(uint8_t(letter.key)) == scan) {
            PlaceInputCharacter(line, ShiftActive() ? letter.capital : letter.small);
            return;
        }
    }
    for (size_t i = 0; i < kAlignScans.size(); ++i) {
        if (kAlignScans[i] == scan) {
            // The position in kAlignScans is the byte itself, so Ctrl+Page Up puts a 0 into the
            // text, which must be handled by its length and not as a zero-ended string.
            PlaceInputCharacter(line, uint8_t(i));
            return;
        }
    }
    // Cursor movement only moves the mark; the characters keep their cells.
    switch (scan) {
        case kScanLeft:
            if (!line.left.empty()) MoveInputCursor(line, int(line.left.size()) - 1);
            break;
        case kScanRight:
            if (!line.right.empty()) MoveInputCursor(line, int(line.left.size()) + 1);
            break;
        case kScanHome:
            if (!line.left.empty()) MoveInputCursor(line, 0);
            break;
        case kScanEnd:
            if (!line.right.empty()) MoveInputCursor(line, InputTotal(line));
            break;
        case kScanDelete:
            DeleteAtCursor(line);
            break;
        default:
            break;
    }
}

}  // namespace

int InputCellX(const InputLine& line, int cell) {
    return line.cellLeft + (cell - 1) * kCellWidth;
}

int InputTotal(const InputLine& line) {
    return int(line.left.size() + line.right.size());
}

void PaintInputCell(const InputLine& line, int cell, uint8_t c) {
    int x = InputCellX(line, cell);
    FillBox(x, line.cellY + 1, kCellWidth, 15, InputBackColour());
    DrawText(x, line.cellY - 1, InputTextColour(), std::string(1, char(c)));
}

void DrawInputMark(const InputLine& line, int colour) {
    int x = InputCellX(line, int(line.left.size()) + 1);
    // The bar covers x + 1 to x + 7 and is cut at markLimit. In a full dialog field of width 240,
    // cell 26 starts at 220 from the window's edge and the limit is 225, so five pixels are drawn,
    // 221 to 225.
    if (x + kCellWidth - 1 <= line.markLimit)
        DrawText(x, line.cellY, colour, std::string(1, char(kMarkGlyph)));
    else if (x + 1 <= line.markLimit)
        DrawHSpan(x + 1, line.cellY + 15, line.markLimit - x, colour);
}

void DrawInputLine(const InputLine& line) {
    int cell = 1;
    for (unsigned char c : line.left)
        PaintInputCell(line, cell++, c);
    for (unsigned char c : line.right)
        PaintInputCell(line, cell++, c);
    DrawInputMark(line, InputTextColour());
}

void PlaceInputCharacter(InputLine& line, uint8_t c) {
    if (InputTotal(line) >= line.maxLen) return;
    RemoveMark(line);
    // Painted while left is still one shorter, so the new cell is left.size() + 1; after the
    // append RepaintRight starts one cell further on.
    PaintInputCell(line, int(line.left.size()) + 1, c);
    line.left += char(c);
    RepaintRight(line);
}

void MoveInputCursor(InputLine& line, int count) {
    // Any count may be passed; the clamp keeps both substr calls in range.
    count = std::clamp(count, 0, InputTotal(line));
    if (count == int(line.left.size())) return;
    RemoveMark(line);
    std::string text = line.left + line.right;
    line.left = text.substr(0, size_t(count));
    line.right = text.substr(size_t(count));
    DrawInputMark(line, InputTextColour());
}

InputKeyResult HandleInputKey(InputLine& line) {
    InputKeyResult result = InputKeyResult::None;
    uint8_t k = GetKey();
    // The scan code has to be taken at once, or the next call would read it as a character.
    if (k == 0) {
        HandleExtendedKey(line, GetKey());
    } else if (k >= 32 && k != 127) {
        // Printable ASCII, and the code page's letters from 128 up as typed
        // through the desktop's layout.
        PlaceInputCharacter(line, k);
    } else {
        // Control codes without a case here, and 127, leave the text as it is.
        switch (k) {
            case 3:  // Ctrl+C: the circled C
                PlaceInputCharacter(line, 128);
                break;
            case 18:  // Ctrl+R: the circled R
                PlaceInputCharacter(line, 129);
                break;
            case 20:  // Ctrl+T: the trade mark
                PlaceInputCharacter(line, 130);
                break;
            case kKeyBackspace:
                Backspace(line);
                break;
            case kKeyEnter:
                result = InputKeyResult::Accept;
                break;
            case kKeyEsc:
                result = InputKeyResult::Cancel;
                break;
            default:
                break;
        }
    }
    // Inserting and deleting leave the mark erased; after a move or an ignored key this only
    // paints it again in the same place.
    DrawInputMark(line, InputTextColour());
    while (KeyAvailable())
        GetKey();
    return result;
}

bool EditLine(int x, int y, int maxLen, std::string& text) {
    HidePointer();
    // Without this wait the press that opened the edit, if still held, would count as an accept in
    // the loop below.
    WaitInputIdle();
    InputLine line;
    line.cellLeft = x + 2;
    line.cellY = y;
    line.maxLen = std::clamp(maxLen, 0, 255);
    // Using the normal insert leaves the cursor after the last character. Just the cells of the
    // text are painted, so the caller must have cleared the rest of the field.
    for (unsigned char c : std::string_view(text).substr(0, size_t(line.maxLen)))
        PlaceInputCharacter(line, c);
    DrawInputMark(line, InputTextColour());

    // The pointer stays hidden: a click anywhere ends the edit.
    bool accepted = false;
    for (;;) {
        if (KeyAvailable()) {
            InputKeyResult key = HandleInputKey(line);
            if (key == InputKeyResult::Cancel) break;
            // No break yet: the buttons are still looked at, so a right button down in the same
            // pass turns Enter into a cancel.
            if (key == InputKeyResult::Accept) accepted = true;
        }
        if (LeftButtonDown()) {
            accepted = true;
            break;
        }
        if (RightButtonDown()) {
            accepted = false;
            break;
        }
        if (accepted) break;
    }
    // text keeps its old value until here. The mark is not erased and the pointer not shown again;
    // both are left to the caller.
    text = accepted ? line.left + line.right : std::string();
    return accepted;
}
