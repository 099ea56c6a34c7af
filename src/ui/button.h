// Push buttons with an icon and a hot-key caption, and the small
// one-glyph buttons of the scroll columns.
#pragma once

#include <cstdint>
#include <string_view>

// The id of the push button held down with the mouse, 0 when none.
// Dialogs clear it when they open and when they close.
uint8_t& PressedButtonId();

// A button covering x to x + w and y to y + 30 inside a black outline one
// pixel further out; the caption may mark its hot key with "&".
void DrawButton(int x, int y, int w, std::string_view caption);
void DrawButtonPressed(int x, int y, int w, std::string_view caption);
// A 16 x 16 button showing the glyph ch.
void DrawSmallButton(int x, int y, uint8_t ch);
void DrawSmallButtonPressed(int x, int y, uint8_t ch);

// Called once per pass for each button: draws it pressed or up as the
// left mouse button requires; true in the pass in which a click on it
// completes (the release over the button shown pressed).
bool PushButton(int x, int y, int w, uint8_t id, std::string_view caption);
