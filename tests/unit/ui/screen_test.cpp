/*
 * Draws on a headless screen and reads the result back pixel by pixel, from lines, boxes and
 * frames to saved areas and moved rows. Most checks look just outside a shape as well as in it, so
 * drawing too much fails like drawing too little. The area tests also read the saved bytes: a
 * five-byte header, then four planes, one bit per pixel, in groups of eight columns.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "headless_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// The pixels of colour c inside a small window at the top-left.
Points PixelsOf(int c, int w = 64, int h = 40) {
    // Sets are compared whole, so a stray pixel fails like a missing one, but only inside w by h.
    Points out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetPixel(x, y) == c) out.insert({x, y});
    return out;
}

}  // namespace

class ScreenTest : public HeadlessTest {};

TEST_F(ScreenTest, LinesPlotEveryStepAndBothEnds) {
    // The sloped line is drawn from either end and must give the same pixels: y is 1/3 at x = 1
    // and 2/3 at x = 2, so the step falls between them.
    struct Case {
        int x1, y1, x2, y2;
        Points expected;
    } cases[] = {
        {5, 5, 5, 5, {{5, 5}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        FillBox(0, 0, 64, 40, 0);
        DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(PixelsOf(9), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST_F(ScreenTest, SpansAndBoxesCoverExactlyTheirPixels) {
    DrawHSpan(5, 3, 10, 12);
    Points span;
    for (int x = 5; x <= 14; ++x)
        span.insert({x, 3});
    EXPECT_EQ(PixelsOf(12), span);
    // Nothing else here uses colour 11, so a single pixel of it means that an empty width or
    // height still drew.
    DrawHSpan(20, 3, 0, 11);
    FillBox(20, 3, 0, 5, 11);
    EXPECT_TRUE(PixelsOf(11).empty());
    FillBox(2, 10, 3, 2, 13);
    EXPECT_EQ(PixelsOf(13), (Points{{2, 10}, {3, 10}, {4, 10}, {2, 11}, {3, 11}, {4, 11}}));
    DrawRect(30, 20, 33, 22, 14);
    EXPECT_EQ(PixelsOf(14).size(), 10u);  // 4 + 4 + 1 + 1: corners once each
}

TEST_F(ScreenTest, RaisedFrameLeavesTwoCornersUnpainted) {
    FillBox(0, 0, 64, 40, 5);
    // The frame spans columns 10 to 30 and rows 10 to 15; the light and dark runs each stop short
    // of the two corners where they would meet.
    RaisedFrame(10, 10, 20, 5);
    EXPECT_EQ(GetPixel(30, 10), 5);
    EXPECT_EQ(GetPixel(10, 15), 5);
    for (int x = 10; x <= 29; ++x)
        EXPECT_EQ(GetPixel(x, 10), 15) << x;
    for (int y = 11; y <= 14; ++y)
        EXPECT_EQ(GetPixel(10, y), 15) << y;
    for (int x = 11; x <= 30; ++x)
        EXPECT_EQ(GetPixel(x, 15), 8) << x;
    for (int y = 11; y <= 15; ++y)
        EXPECT_EQ(GetPixel(30, y), 8) << y;
    EXPECT_EQ(GetPixel(31, 15), 5);
    EXPECT_EQ(GetPixel(10, 16), 5);
}

TEST_F(ScreenTest, SunkenPanelFillsInsideAndSwapsTheLight) {
    FillBox(0, 0, 64, 40, 0);
    SunkenPanel(2, 2, 6, 4, 7);
    EXPECT_EQ(GetPixel(2, 2), 8);
    EXPECT_EQ(GetPixel(8, 6), 15);
    EXPECT_EQ(GetPixel(3, 3), 7);
    EXPECT_EQ(GetPixel(7, 5), 7);
    EXPECT_EQ(GetPixel(8, 2), 0);
}

TEST_F(ScreenTest, EtchedLinesPutTheirEndPixels) {
    FillBox(0, 0, 64, 40, 0);
    // The upper row ends in 15 on column 4 + 5 - 1 = 8; the lower starts with 8 and is 15 from its
    // second pixel.
    EtchedHLine(4, 4, 5);
    EXPECT_EQ(GetPixel(4, 4), 8);
    EXPECT_EQ(GetPixel(8, 4), 15);
    EXPECT_EQ(GetPixel(4, 5), 8);
    EXPECT_EQ(GetPixel(5, 5), 15);
    EtchedVLine(20, 4, 5);
    EXPECT_EQ(GetPixel(20, 8), 15);
    EXPECT_EQ(GetPixel(21, 4), 8);
    EXPECT_EQ(GetPixel(21, 5), 15);
}

TEST_F(ScreenTest, AreaSizeBoundsAndLimit) {
    // The full screen at four bits a pixel takes 153600 bytes, more than 16 bits can count, and 0
    // reports that.
    EXPECT_EQ(AreaSize(0, 0, 639, 479), 0);
    EXPECT_EQ(AreaSize(0, 0, 15, 15), 198);
    EXPECT_EQ(AreaSize(15, 15, 0, 0), 198);
}

TEST_F(ScreenTest, SavedAreaHeaderPlanesAndWholeGroups) {
    Pattern(0, 0, 23, 3);
    std::vector<uint8_t> buf(AreaSize(3, 0, 9, 0));
    // Columns 3 to 9 touch the groups 0 to 7 and 8 to 15, so all 16 columns are kept and come
    // back.
    SaveArea(3, 0, 9, 0, buf.data());
    EXPECT_EQ(buf[0] | buf[1] << 8, 14);
    EXPECT_EQ(buf[2] | buf[3] << 8, 1);
    EXPECT_EQ(buf[4], 2);
    // Plane 0 of group 0: bit 0 of pixels 0..7, leftmost in the top bit.
    uint8_t plane0 = 0;
    // Pixel 0 ends up in bit 7. Row 0 of the pattern is x * 3 % 16, odd for odd x, so the byte is
    // 0x55.
    for (int x = 0; x < 8; ++x)
        plane0 = uint8_t(plane0 << 1 | (GetPixel(x, 0) & 1));
    EXPECT_EQ(buf[5], plane0);
    std::vector<uint8_t> before;
    for (int x = 0; x < 24; ++x)
        before.push_back(GetPixel(x, 0));
    FillBox(0, 0, 24, 1, 0);
    RestoreArea(3, 0, buf.data());
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(GetPixel(x, 0), before[x]) << x;
    for (int x = 16; x < 24; ++x)
        EXPECT_EQ(GetPixel(x, 0), 0) << x;
}

// An area over many rows that runs past the right and bottom edges: each
// plane is stored whole before the next, groups off the screen are stored
// as 0 and left alone, and every pixel on the screen comes back.
TEST_F(ScreenTest, SavedAreaPastTheEdgesComesBackPlaneByPlane) {
    for (int y = 460; y < 480; ++y)
        for (int x = 600; x < 640; ++x)
            PutPixel(x, y, (x * 7 + y * 3) % 16);
    // Column 601 lies in group 75 and 660 in group 82, which makes 8 groups in each of 29 rows.
    const int x1 = 601, y1 = 462, x2 = 660, y2 = 490;
    std::vector<uint8_t> buf(AreaSize(x1, y1, x2, y2));
    SaveArea(x1, y1, x2, y2, buf.data());
    const int rows = y2 - y1 + 1, groups = buf[4];
    ASSERT_EQ(groups, 8);
    auto planeByte = [&](int plane, int row, int group) {
        // Plane 1, for example, starts at 5 + 29 * 8 = 237.
        return buf[5 + size_t(plane * rows + row) * groups + group];
    };
    for (int plane = 0; plane < 4; ++plane) {
        uint8_t expected = 0;  // the first group's row 0: pixels 600 to 607
        for (int x = 600; x < 608; ++x)
            expected = uint8_t(expected << 1 | ((GetPixel(x, y1) >> plane) & 1));
        EXPECT_EQ(planeByte(plane, 0, 0), expected) << plane;
        // Group 5 starts at column 600 + 5 * 8 = 640; row 20, checked next, is 462 + 20 = 482.
        EXPECT_EQ(planeByte(plane, 0, 5), 0) << "off the right edge";
        EXPECT_EQ(planeByte(plane, 20, 0), 0) << "off the bottom edge";
    }
    std::vector<uint8_t> before;
    for (int y = 460; y < 480; ++y)
        for (int x = 600; x < 640; ++x)
            before.push_back(GetPixel(x, y));
    FillBox(600, 460, 40, 20, 9);
    RestoreArea(x1, y1, buf.data());
    for (int y = 460; y < 480; ++y)
        for (int x = 600; x < 640; ++x) {
            // Column 600 comes back although the area starts at 601, because its group is kept
            // whole; rows 460 and 461 keep the 9.
            const bool inArea = y >= y1;
            EXPECT_EQ(GetPixel(x, y), inArea ? before[size_t(y - 460) * 40 + x - 600] : 9)
                << x << "," << y;
        }
}

TEST_F(ScreenTest, MoveRowsCopiesTheBandAndLeavesTheRest) {
    auto mark = [](int y) { return y % 15 + 1; };
    for (int y = 0; y < 200; ++y)
        DrawHSpan(0, y, 640, mark(y));
    // Source rows 33 to 158 overlap target rows 47 to 172. Copied in place from the top, row 61
    // would read row 47 already overwritten and get mark(33) = 4, not mark(47) = 3.
    MoveRows(40, 33, 600, 159, 47);
    for (int k = 0; k < 126; ++k)
        ASSERT_EQ(GetPixel(40, 47 + k), mark(33 + k)) << k;
    EXPECT_EQ(GetPixel(40, 173), mark(173));
    EXPECT_EQ(GetPixel(599, 100), mark(100 - 14));
    EXPECT_EQ(GetPixel(600, 100), mark(100));  // group 75 is not part of the band
    EXPECT_EQ(GetPixel(39, 100), mark(100));
    for (int y = 0; y < 400; ++y)
        DrawHSpan(0, y, 640, mark(y));
    // Moving up reverses the danger: here an in-place copy from the bottom would overwrite rows it
    // has yet to read.
    MoveRows(40, 190, 600, 330, 176);
    for (int k = 0; k < 140; ++k)
        ASSERT_EQ(GetPixel(300, 176 + k), mark(190 + k)) << k;
    EXPECT_EQ(GetPixel(300, 316), mark(316));
}

// Drawing that reaches the last column or row ends there, and what would
// pass it is cut off: nothing wraps round into the next row.
TEST_F(ScreenTest, DrawingEndsAtTheScreensEdges) {
    FillBox(0, 0, 640, 480, 0);
    std::map<std::pair<int, int>, int> expected;  // colour by place
    auto expectRun = [&](int x1, int x2, int y, int colour) {
        for (int x = x1; x <= x2; ++x)
            expected[{x, y}] = colour;
    };
    DrawHSpan(630, 5, 10, 9);  // ends on the last column
    expectRun(630, 639, 5, 9);
    // In a buffer without gaps, columns 640 to 649 would be the first ten pixels of row 8.
    DrawHSpan(630, 7, 20, 10);  // ten pixels past it
    expectRun(630, 639, 7, 10);
    PutPixel(639, 9, 11);
    PutPixel(640, 9, 11);
    expectRun(639, 639, 9, 11);
    FillBox(635, 477, 10, 10, 12);
    for (int y = 477; y <= 479; ++y)
        expectRun(635, 639, y, 12);
    // Two column groups put back from the second last one: the group past
    // the screen is left out.
    DrawHSpan(624, 20, 16, 13);
    std::vector<uint8_t> area(AreaSize(624, 20, 639, 20));
    SaveArea(624, 20, 639, 20, area.data());
    // Cleared so that colour 13 can only come from the restore; columns 624 to 631 must stay 0.
    FillBox(624, 20, 16, 1, 0);
    RestoreArea(632, 20, area.data());
    expectRun(632, 639, 20, 13);

    std::map<std::pair<int, int>, int> drawn;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (GetPixel(x, y) != 0) drawn[{x, y}] = GetPixel(x, y);
    // Every colour drawn above is nonzero, so comparing the maps finds both lost pixels and any
    // that landed elsewhere on the screen.
    EXPECT_EQ(drawn, expected);
}
