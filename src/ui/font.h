// The proportional screen font and the text operations drawn with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kGlyphCellRows = 17;

// One glyph: its pixel columns, the rows stored from the top of the cell,
// and a mask per row with bit 0 the leftmost column. Rows beyond `rows`
// are 0.
struct Glyph {
    uint8_t width;
    uint8_t rows;
    std::array<uint16_t, kGlyphCellRows> masks;
};
static_assert(sizeof(Glyph) == 36, "the glyph record is 36 bytes");

// The 256 glyphs, indexed by byte.
extern const std::array<Glyph, 256> ProportionalFont;

// Draws text with the top of its cell at y and the first glyph's column 0
// at x. Only set pixels are written; the background stays.
void DrawText(int x, int y, int colour, std::string_view text);
// The sum of width + 1 over all bytes, "&" and markup bytes included.
int TextWidth(std::string_view text);
void DrawShadowText(int x, int y, int colour, int shadowColour, std::string_view text);
// Draws a caption with its first "&" removed and the letter after it
// underlined 16 rows below y.
void DrawHotkeyText(int x, int y, int colour, std::string_view caption);
// The text itself when it has at most n bytes, else its first 3 bytes,
// "..." and its last n - 6 bytes.
std::string ShortenText(std::string_view text, int n);
