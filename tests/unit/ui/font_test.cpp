/*
 * Checks the built-in proportional font and the functions that measure, draw and shorten text with
 * it. The first tests read `ProportionalFont` directly and compare it with a width table, a list
 * of placeholder codes and a few hand-drawn glyphs; one feeds short sources to `ParseGlyphSource`.
 * The `TextTest` cases draw to the screen and read pixels back, taking their expected positions
 * from the glyph masks or from `TextWidth`. In a mask, bit n stands for column n, counted from the
 * left, and row 0 is the top of the glyph.
 */
#include "ui/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "headless_fixture.h"
#include "ui/font_source.h"
#include "ui/screen.h"
#include "values/number_text.h"

namespace {

// The width of every glyph, row = high hex digit, column = low digit.
constexpr int kWidths[16][16] = {
    {6, 6, 4, 8, 8, 8, 8, 3, 5, 7, 6, 8, 6, 6, 7, 8},
    {9, 9, 6, 6, 6, 7, 6, 6, 7, 7, 11, 11, 6, 8, 8, 8},
    {6, 2, 6, 7, 6, 7, 6, 2, 3, 3, 6, 6, 4, 7, 3, 6},
    {7, 6, 6, 6, 7, 7, 6, 6, 6, 7, 3, 4, 7, 8, 7, 6},
    {6, 8, 7, 7, 7, 7, 7, 8, 8, 6, 7, 8, 7, 8, 9, 8},
    {7, 8, 8, 7, 8, 9, 9, 8, 8, 8, 6, 4, 6, 4, 6, 8},
    {3, 8, 8, 7, 8, 7, 7, 8, 8, 6, 6, 8, 6, 8, 8, 7},
    {7, 8, 7, 7, 7, 8, 9, 8, 7, 8, 6, 4, 2, 4, 7, 8},
    {8, 8, 8, 16, 16, 16, 7, 16, 6, 11, 11, 10, 12, 6, 16, 7},
    {15, 11, 10, 2, 2, 2, 2, 7, 7, 14, 6, 6, 14, 7, 2, 2},
    {2, 2, 7, 2, 8, 8, 2, 2, 7, 7, 2, 6, 7, 2, 7, 7},
    {8, 8, 8, 7, 9, 9, 9, 10, 10, 12, 2, 2, 2, 6, 6, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 6, 5, 7, 7, 7, 7, 8, 8},
    {7, 6, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {8, 7, 2, 9, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {16, 16, 10, 16, 16, 16, 14, 16, 13, 2, 8, 2, 2, 5, 2, 6},
};

// These codes must also have width 2 in `kWidths`, so giving one of them a design means changing
// both places. Width 2 alone does not mark a placeholder: codes 33, 39 and 124 are that narrow
// too, yet have designs.
bool IsPlaceholderPlace(int c) {
    return (c >= 147 && c <= 150) || (c >= 158 && c <= 161) || c == 163 || c == 166 || c == 167 ||
           c == 170 || c == 173 || (c >= 186 && c <= 188) || (c >= 191 && c <= 199) ||
           (c >= 210 && c <= 223) || c == 226 || (c >= 229 && c <= 239) || c == 249 || c == 251 ||
           c == 252 || c == 254;
}

// First and last row holding a pixel; (-1, -1) for an empty glyph.
std::pair<int, int> InkRows(const Glyph& g) {
    int first = -1, last = -1;
    for (int r = 0; r < g.rows; ++r)
        if (g.masks[r]) {
            if (first < 0) first = r;
            last = r;
        }
    return {first, last};
}

// ORs the rows together, both ends included, so a zero bit means that column is clear in the whole
// range. Rows past the glyph's stored count are skipped, which lets a caller pass a generous end
// row.
uint16_t Ink(const Glyph& g, int fromRow, int toRow) {
    uint16_t all = 0;
    for (int r = fromRow; r <= toRow && r < g.rows; ++r)
        all |= g.masks[r];
    return all;
}

// Rows as the drawings show them: '#' set, '.' clear, column 0 first.
void ExpectRows(int code, int width, std::initializer_list<const char*> rows) {
    // `rows` must list the leading empty rows too, because the stored row count is compared. A
    // count mismatch leaves only this helper, before unmatched rows are read; later `ExpectRows`
    // calls in the test still run.
    const Glyph& g = ProportionalFont[code];
    EXPECT_EQ(g.width, width) << code;
    ASSERT_EQ(g.rows, rows.size()) << code;
    int r = 0;
    for (const char* row : rows) {
        uint16_t mask = 0;
        // For example "...###..." sets bits 3, 4 and 5, giving 0x38. A '.' adds nothing, so
        // drawings may be one column wider than the glyph.
        for (int b = 0; row[b]; ++b)
            if (row[b] == '#') mask |= uint16_t(1u << b);
        EXPECT_EQ(g.masks[r], mask) << "glyph " << code << " row " << r;
        ++r;
    }
}

// One clear column is enough for an empty row, since missing columns count as clear.
constexpr const char* kEmpty = ".";

}  // namespace

TEST(Font, EveryGlyphHasTheWidthOfTheTableAndKeepsItsBitsInside) {
    for (int c = 0; c < 256; ++c) {
        const Glyph& g = ProportionalFont[c];
        // The high four bits pick the row and the low four the column: 'A' is 65, so row 4, column
        // 1, width 8.
        EXPECT_EQ(g.width, kWidths[c >> 4][c & 15]) << "glyph " << c;
        EXPECT_GE(g.rows, 1) << c;
        EXPECT_LE(g.rows, kGlyphCellRows) << c;
        for (int r = 0; r < kGlyphCellRows; ++r) {
            // Cells beyond the stored rows must stay zero.
            if (r >= g.rows) {
                EXPECT_EQ(g.masks[r], 0) << "glyph " << c << " row " << r;
            }
            // A glyph of width 8 may use bits 0 to 7; any higher bit survives the shift and fails.
            EXPECT_EQ(g.masks[r] >> g.width, 0) << "glyph " << c << " row " << r;
        }
        // An empty glyph still stores one row, so a single row may be blank.
        if (g.rows > 1) {
            EXPECT_NE(g.masks[g.rows - 1], 0) << "glyph " << c << " stores an empty last row";
        }
    }
}

TEST(Font, PlacesWithoutADesignHoldTheBaselineDot) {
    for (int c = 0; c < 256; ++c) {
        const Glyph& g = ProportionalFont[c];
        // The dot is one pixel in column 1 (mask 2) on row 13, the row where the capitals end.
        bool placeholder =
            g.width == 2 && g.rows == 14 && InkRows(g) == std::pair(13, 13) && g.masks[13] == 2;
        EXPECT_EQ(placeholder, IsPlaceholderPlace(c)) << "glyph " << c;
        bool empty = c == 0 || c == 32 || c == 255;
        if (!IsPlaceholderPlace(c)) {
            EXPECT_EQ(InkRows(g).first < 0, empty) << "glyph " << c;
        }
    }
}

TEST(Font, LettersAndDigitsKeepTheRowConventions) {
    struct Band {
        std::string codes;
        int topMin, topMax, bottomMin, bottomMax;
    } bands[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\x9D", 6, 6, 13, 13},  // with Ł
        {"acemnorsuvwxz", 8, 8, 13, 13},
        {"gpqy", 8, 8, 14, 15},
        {"bdfhklt\x88", 6, 6, 13, 13},               // ascenders, and ł
        {"\xA4\xA8", 6, 6, 14, 15},                  // Ą Ę: ogonek below the baseline
        {"\xA5\xA9", 8, 8, 14, 15},                  // ą ę
        {"\x8F\xE3\xE0\x97\x8D\xBD", 3, 4, 13, 13},  // Ć Ń Ó Ś Ź Ż: accent on rows 3 and 4
        {"\x86\xE4\xA2\x98\xAB\xBE", 5, 6, 13, 13},  // ć ń ó ś ź ż
    };
    // Limits are inclusive, and equal minimum and maximum demand one exact row. The loop variable
    // is unsigned because codes above 127 could be negative as plain `char` and index before the
    // table.
    for (const Band& band : bands)
        for (unsigned char c : band.codes) {
            const Glyph& g = ProportionalFont[c];
            auto [top, bottom] = InkRows(g);
            EXPECT_GE(top, band.topMin) << "glyph " << int(c);
            EXPECT_LE(top, band.topMax) << "glyph " << int(c);
            EXPECT_GE(bottom, band.bottomMin) << "glyph " << int(c);
            EXPECT_LE(bottom, band.bottomMax) << "glyph " << int(c);
            EXPECT_EQ(Ink(g, 0, 16) & 1, 0) << "glyph " << int(c) << " uses column 0";
        }
    // The accents stand apart from the letters: a clear row between them.
    for (unsigned char c : std::string("\x8F\xE3\xE0\x97\x8D\xBD")) {
        EXPECT_NE(Ink(ProportionalFont[c], 3, 4), 0) << int(c);
        EXPECT_EQ(Ink(ProportionalFont[c], 5, 5), 0) << int(c);
    }
    // Small letters start at row 8 and their accents at row 5 or 6, so row 7 is the gap here.
    for (unsigned char c : std::string("\x86\xE4\xA2\x98\xAB\xBE")) {
        EXPECT_EQ(Ink(ProportionalFont[c], 7, 7), 0) << int(c);
    }
    // Capitals leave the accent rows free.
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(Ink(ProportionalFont[uint8_t(c)], 0, 5), 0) << c;
}

TEST(Font, ExampleGlyphsAreExactlyAsDrawn) {
    ExpectRows('A', 8,
               {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "...###...", "....##...",
                "....##...", "...#..#..", "...#..#..", "...####..", "..#...#..", ".###.###."});
    ExpectRows(
        'g', 8,
        {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "..###.##.", ".#...##..",
         ".#....#..", ".#....#..", ".#...##..", "..###.#..", "......#..", "...###..."});
    ExpectRows(137, 11,
               {kEmpty, kEmpty, ".........##.", "........##..", ".......##...", ".......#....",
                "......##....", ".....##.....", ".....#......", "##..##......", ".##.##......",
                "..###.......", "..###.......", "...#........", "...#........"});
}

TEST(Font, MarkGlyphsAreBarsOnTheirRows) {
    // 95 is the hot-key underscore on row 13, 250 the input cursor on row 15.
    for (auto [code, row] : {std::pair(95, 13), std::pair(250, 15)}) {
        const Glyph& g = ProportionalFont[code];
        EXPECT_EQ(InkRows(g), std::pair(row, row)) << code;
        EXPECT_EQ(g.masks[row], 0xFE) << code;  // columns 1 to 7
    }
}

TEST(Font, SourceFaultsNameTheirLine) {
    struct Case {
        std::string_view source;
        int faultLine;
    } cases[] = {
        {"glyph 1 3\n..#.\n", 2},           // row wider than the glyph
        {"..#\n", 1},                       // row before any glyph
        {"glyph 300 3\n", 1},               // code out of range
        {"glyph 1 3\n...\n.#.\n...\n", 4},  // empty last row
        {"glyph 1 3\n.#.\n...\n\nglyph 2 3\n.#.\n", 3},
        {"glyph 1 3\n.#.\nglyph 1 3\n", 3},  // defined twice
        {"placeholder 0-254\n", 2},          // 255 missing
        {"; all\nplaceholder 0-255\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseGlyphSource(c.source).faultLine, c.faultLine) << c.source;
}

// A fixture of its own gives the drawing tests a separate suite; GoogleTest does not allow `TEST`
// and `TEST_F` to share a suite name, so the plain tests below use `Text`.
class TextTest : public HeadlessTest {};

// Each glyph takes its width plus one column of spacing. The ampersand is counted like any other
// character: "&OK" is 7 + 9 + 9 = 25.
TEST_F(TextTest, WidthsCountEveryByte) {
    EXPECT_EQ(TextWidth("A"), 9);
    EXPECT_EQ(TextWidth("AB"), 17);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextWidth("&OK"), 25);
    EXPECT_EQ(TextWidth(" "), 7);
}

TEST_F(TextTest, DrawTextPutsEachGlyphAfterTheOnesBefore) {
    DrawText(10, 20, 14, "AB");
    std::set<std::pair<int, int>> a, b;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (GetPixel(x, y) == 14) (x < 19 ? a : b).insert({x, y});
    // Without any pixels the loop below would pass without checking anything.
    ASSERT_FALSE(a.empty());
    for (auto [x, y] : a) {
        EXPECT_TRUE(x >= 11 && x <= 17 && y >= 26 && y <= 33) << x << "," << y;
        EXPECT_TRUE(ProportionalFont['A'].masks[y - 20] >> (x - 10) & 1);
    }
    // 'A' advances by 8 + 1, so 'B' starts at x = 10 + 9 = 19, which is also where the pixels were
    // split.
    std::set<std::pair<int, int>> bExpected;
    const Glyph& gb = ProportionalFont['B'];
    for (int r = 0; r < gb.rows; ++r)
        for (int bit = 0; bit < 16; ++bit)
            if (gb.masks[r] >> bit & 1) bExpected.insert({19 + bit, 20 + r});
    EXPECT_EQ(b, bExpected);
    EXPECT_EQ(GetPixel(10, 33), 0);  // transparent: the background stays
}

TEST_F(TextTest, HotkeyBarLiesUnderTheLetterAfterTheAmpersand) {
    struct Case {
        const char* caption;
        const char* shown;
        int barX;
    } cases[] = {
        {"&Yes", "Yes", 100 + 1},
        {"D&rive", "Drive", 100 + TextWidth("D") + 1},
        {"A&&B", "A&B", 100 + TextWidth("A") + 1},  // only the first "&" marks
    };
    for (const Case& c : cases) {
        // Repainting removes the previous caption and bar, whose colour 0 would otherwise be taken
        // for this case's bar.
        FillBox(0, 0, 640, 480, 7);
        DrawHotkeyText(100, 50, 0, c.caption);
        // Rows 50 to 65 show the caption as DrawText draws it.
        FillBox(0, 300, 640, 20, 7);
        DrawText(100, 300, 0, c.shown);
        for (int y = 0; y < 16; ++y)
            for (int x = 90; x < 200; ++x)
                ASSERT_EQ(GetPixel(x, 50 + y), GetPixel(x, 300 + y))
                    << c.caption << " at " << x << "," << y;
        for (int x = 90; x < 200; ++x) {
            // The bar covers columns 1 to 7 of the marked letter's place. For "D&rive", 'D'
            // advances by 8, so it runs from x = 109 to 115, on the row just below the 16 compared
            // above.
            bool bar = x >= c.barX && x < c.barX + 7;
            EXPECT_EQ(GetPixel(x, 66) == 0, bar) << c.caption << " x " << x;
        }
    }
}

TEST_F(TextTest, ShadowTextDrawsTheShadowOneDownRightFirst) {
    FillBox(0, 0, 100, 40, 7);
    DrawShadowText(10, 5, 15, 8, "I");
    // The top serif of I starts at column 2 of row 6.
    EXPECT_EQ(GetPixel(12, 11), 15);
    // The serif ends at column 4 of row 6; one step right and down gives 10 + 4 + 1 = 15 and 5 + 6
    // + 1 = 12.
    EXPECT_EQ(GetPixel(15, 12), 8);  // shadow of the serif's right end
}

TEST(Text, ShortenTextKeepsTheHeadAndTheTail) {
    std::string text45;
    for (int i = 1; i <= 45; ++i)
        text45 += char('A' + (i - 1) % 26);
    std::string shortened = ShortenText(text45, 40);
    EXPECT_EQ(shortened.size(), 40u);
    // Three leading characters, three dots and the last 34 make 40, so the tail starts at 45 - 34
    // = 11 and eight characters are dropped.
    EXPECT_EQ(shortened, text45.substr(0, 3) + "..." + text45.substr(11));
    std::string text40 = text45.substr(0, 40);
    // A text exactly at the limit is returned unchanged.
    EXPECT_EQ(ShortenText(text40, 40), text40);
    EXPECT_EQ(ShortenText("short", 20), "short");
}

TEST(Text, NumberTextHasNoPadding) {
    EXPECT_EQ(NumberText(-5), "-5");
    EXPECT_EQ(NumberText(0), "0");
}
