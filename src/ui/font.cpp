/*
 * Text is drawn from ProportionalFont one set bit at a time and measured with the same advance,
 * glyph width + 1, so TextWidth tells where DrawText would start the next glyph.
 */
#include "ui/font.h"

#include "ui/screen.h"

void DrawText(int x, int y, int colour, std::string_view text) {
    for (unsigned char c : text) {
        const Glyph& g = ProportionalFont[c];
        for (int r = 0; r < g.rows; ++r) {
            uint16_t mask = g.masks[r];
            for (int b = 0; mask != 0; ++b, mask >>= 1)
                if (mask & 1) PutPixel(x + b, y + r, colour);
        }
        x += g.width + 1;
    }
}

int TextWidth(std::string_view text) {
    int width = 0;
    for (unsigned char c : text)
        width += ProportionalFont[c].width + 1;
    return width;
}

void DrawShadowText(int x, int y, int colour, int shadowColour, std::string_view text) {
    DrawText(x + 1, y + 1, shadowColour, text);
    DrawText(x, y, colour, text);
}

void DrawHotkeyText(int x, int y, int colour, std::string_view caption) {
    size_t p = caption.find('&');
    if (p == std::string_view::npos) {
        DrawText(x, y, colour, caption);
        return;
    }
    std::string shown(caption.substr(0, p));
    shown += caption.substr(p + 1);
    DrawText(x, y, colour, shown);
    // The underscore glyph goes 3 rows lower, starting at the width of what precedes the "&"; for
    // "E&xit" that is TextWidth("E").
    DrawText(x + TextWidth(caption.substr(0, p)), y + 3, colour, "_");
}

std::string ShortenText(std::string_view text, int n) {
    if (int(text.size()) <= n) return std::string(text);
    size_t head = text.size() < 3 ? text.size() : 3;
    // With n = 10, a 20-byte text keeps 3 + 3 + 4 bytes. An n below 6 leaves no tail, and the
    // result can then be longer than n.
    int tail = n - 6;
    if (tail < 0) tail = 0;
    if (size_t(tail) > text.size() - head) tail = int(text.size() - head);
    std::string out(text.substr(0, head));
    out += "...";
    out += text.substr(text.size() - size_t(tail));
    return out;
}
