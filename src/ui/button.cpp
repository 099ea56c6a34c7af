/*
 * Draws buttons raised or sunken and turns the pointer's position and left button into clicks.
 * PushButton works across repeated calls: one notes the press, a later one reports the release.
 * The pressed button's id is shared, so one button at a time holds the press, and 0 means none,
 * which rules it out as an id.
 */
#include "ui/button.h"

#include <string>

#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/pointer.h"
#include "ui/screen.h"

static struct { uint8_t pressedButtonId = 0; } buttons = {};

uint8_t& PressedButtonId() {
    return buttons.pressedButtonId;
}

// The caption's left edge: centred, not counting the "&" it may hold.
static int CaptionX(int x, int w, std::string_view caption) {
    // The 7 takes the "&" out of the measured width: with w 100 and a measured 47, the caption
    // starts at x + 30, not x + 26.
    int ampersand = caption.find('&') == std::string_view::npos ? 0 : 7;
    return x + (w + ampersand - TextWidth(caption)) / 2;
}

void DrawButton(int x, int y, int w, std::string_view caption) {
    HidePointer();
    DrawRect(x - 1, y - 1, x + w + 1, y + 31, 0);
    RaisedPanel(x, y, w, 30, 7);
    DrawHotkeyText(CaptionX(x, w, caption), y + 7, 0, caption);
}

void DrawButtonPressed(int x, int y, int w, std::string_view caption) {
    HidePointer();
    DrawRect(x - 1, y - 1, x + w + 1, y + 31, 0);
    SunkenPanel(x, y, w, 30, 7);
    DrawHotkeyText(CaptionX(x, w, caption) + 1, y + 8, 0, caption);
}

void DrawSmallButton(int x, int y, uint8_t ch) {
    HidePointer();
    std::string glyph(1, char(ch));
    RaisedPanel(x, y, 15, 15, 7);
    DrawText(x + 7 - TextWidth(glyph) / 2, y - 2, 0, glyph);
}

void DrawSmallButtonPressed(int x, int y, uint8_t ch) {
    HidePointer();
    std::string glyph(1, char(ch));
    SunkenPanel(x, y, 15, 15, 7);
    DrawText(x + 8 - TextWidth(glyph) / 2, y - 1, 0, glyph);
}

bool PushButton(int x, int y, int w, uint8_t id, std::string_view caption) {
    bool over = x < PointerX() && PointerX() < x + w && y < PointerY() && PointerY() < y + 30;
    if (over) {
        ClaimPointer(PointerFinger);
        if (LeftButtonDown()) {
            // A press that began elsewhere presses the button it arrives over.
            if (buttons.pressedButtonId == 0) {
                buttons.pressedButtonId = id;
                DrawButtonPressed(x, y, w, caption);
            }
        } else if (buttons.pressedButtonId == id) {
            buttons.pressedButtonId = 0;
            DrawButton(x, y, w, caption);
            return true;
        }
    } else if (buttons.pressedButtonId == id) {
        // Moving off the button drops the press without a click; coming back with the left button
        // still down presses it again.
        buttons.pressedButtonId = 0;
        DrawButton(x, y, w, caption);
    }
    return false;
}
