// Reading the font's text form (src/ui/font_glyphs.txt) into the glyph
// table. Runs at compile time, so a fault in the text stops the build.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/font.h"

struct GlyphSourceResult {
    std::array<Glyph, 256> glyphs{};
    int faultLine = 0;  // the first line that cannot be read, 0 when all is well
};

namespace font_source {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

constexpr std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = 0;
    while (end < s.size() && !IsSpace(s[end]))
        ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// A decimal number of at most three digits; -1 when the word is not one.
constexpr int Number(std::string_view word) {
    if (word.empty() || word.size() > 3) return -1;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr bool IsRow(std::string_view line) {
    for (char c : line)
        if (c != '.' && c != '#') return false;
    return !line.empty();
}

constexpr Glyph Placeholder() {
    Glyph g{2, 14, {}};
    g.masks[13] = 1u << 1;
    return g;
}

}  // namespace font_source

constexpr GlyphSourceResult ParseGlyphSource(std::string_view source) {
    using namespace font_source;
    GlyphSourceResult result;
    std::array<bool, 256> defined{};
    int current = -1;  // the glyph whose rows follow
    int lineNumber = 0;
    int glyphLine = 0;  // the line of the glyph's header, then of its last row
    // A glyph is complete when its last row holds a pixel (or it is one empty row).
    auto complete = [&](int code) {
        if (code < 0) return true;
        const Glyph& g = result.glyphs[code];
        return g.rows == 1 || (g.rows > 1 && g.masks[g.rows - 1] != 0);
    };
    while (!source.empty()) {
        ++lineNumber;
        size_t end = source.find('\n');
        std::string_view line = Trim(source.substr(0, end));
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (IsRow(line)) {
            if (current < 0) return {result.glyphs, lineNumber};
            Glyph& g = result.glyphs[current];
            if (line.size() != g.width || g.rows == kGlyphCellRows)
                return {result.glyphs, lineNumber};
            uint16_t mask = 0;
            for (size_t b = 0; b < line.size(); ++b)
                if (line[b] == '#') mask = uint16_t(mask | (1u << b));
            g.masks[g.rows++] = mask;
            glyphLine = lineNumber;
            continue;
        }
        if (!complete(current)) return {result.glyphs, glyphLine};
        current = -1;
        std::string_view rest = line;
        std::string_view keyword = NextWord(rest);
        if (keyword == "glyph") {
            int code = Number(NextWord(rest));
            int width = Number(NextWord(rest));
            if (code < 0 || code > 255 || defined[code] || width < 1 || width > 16)
                return {result.glyphs, lineNumber};
            defined[code] = true;
            result.glyphs[code] = Glyph{uint8_t(width), 0, {}};
            current = code;
            glyphLine = lineNumber;
        } else if (keyword == "placeholder") {
            for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
                size_t dash = word.find('-');
                int first = Number(word.substr(0, dash));
                int last = dash == std::string_view::npos ? first : Number(word.substr(dash + 1));
                if (first < 0 || last > 255 || last < first) return {result.glyphs, lineNumber};
                for (int code = first; code <= last; ++code) {
                    if (defined[code]) return {result.glyphs, lineNumber};
                    defined[code] = true;
                    result.glyphs[code] = Placeholder();
                }
            }
        } else {
            return {result.glyphs, lineNumber};
        }
    }
    if (!complete(current)) return {result.glyphs, glyphLine};
    for (bool d : defined)
        if (!d) return {result.glyphs, lineNumber + 1};
    return result;
}
