#include "ui/window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "shot_reader.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"
#include "ui/screen.h"

namespace {

// Pixels of colour c in the rectangle, as (x, y) pairs relative to (x1, y1).
std::vector<std::pair<int, int>> PixelsOf(int c, int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> out;
    // The scan order is fixed, row by row, so two equal drawings at different places give equal
    // lists.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (GetPixel(x, y) == c) out.push_back({x - x1, y - y1});
    return out;
}

}  // namespace

class WindowTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Id 0 stands for no button pressed; an id left over from another test would block the
        // presses made here.
        PressedButtonId() = 0;
        PointerX() = PointerY() = 0;
    }
};

// The same at the screen's last column and row, where the window's own
// edges are the screen's.
TEST_F(WindowTest, WindowFrameKeepsItsEdgesAndPaintsEachPart) {
    const int w = 200, h = 100;
    for (const auto& [x, y] : {std::pair{100, 50}, std::pair{639 - w, 479 - h}}) {
        SCOPED_TRACE(x);
        Pattern(0, 0, 639, 479);
        std::vector<uint8_t> before = ScreenPixels();
        DrawWindow(x, y, w, h, "Title");
        for (int i = 0; i <= w; ++i) {
            EXPECT_EQ(GetPixel(x + i, y), before[y * 640 + x + i]) << "top row " << i;
            EXPECT_EQ(GetPixel(x + i, y + h), before[(y + h) * 640 + x + i]) << "bottom row " << i;
        }
        for (int j = 0; j <= h; ++j) {
            EXPECT_EQ(GetPixel(x, y + j), before[(y + j) * 640 + x]) << "left column " << j;
            EXPECT_EQ(GetPixel(x + w, y + j), before[(y + j) * 640 + x + w])
                << "right column " << j;
        }
        struct Point {
            int dx, dy, colour;
            const char* what;
        } points[] = {
            {1, 1, 0, "outline"},
            {w - 1, h - 1, 0, "outline"},
            {2, 2, 15, "body bevel, light"},
            {w - 2, h - 2, 8, "body bevel, dark"},
            {3, 3, 7, "body"},
            {5, 5, 15, "title bar bevel, light"},
            {w - 5, 21, 8, "title bar bevel, dark"},
            {w - 7, 12, 3, "title bar"},
            {5, 24, 8, "client border, sunken"},
            {w - 5, h - 5, 15, "client border, sunken light side"},
            {w - 5, 40, 15, "client border, sunken light right side"},
            {w - 4, 40, 7, "body right of the client border"},
            {40, h - 4, 7, "body under the client border"},
            {6, 25, 15, "client border, raised"},
            {w - 6, h - 6, 8, "client border, raised dark side"},
            {7, 26, 7, "client area"},
            {w - 7, h - 7, 7, "client area"},
        };
        for (const Point& p : points)
            EXPECT_EQ(GetPixel(x + p.dx, y + p.dy), p.colour) << p.what;
        // The title is white, with its cell top at y + 4.
        std::vector<uint8_t> drawn = ScreenPixels();
        DrawText(x + 10, y + 4, 15, "Title");
        EXPECT_EQ(ScreenPixels(), drawn);
        EXPECT_FALSE(PixelsOf(15, x + 10, y + 10, x + 60, y + 17).empty());
    }
}

TEST_F(WindowTest, ButtonsCentreTheirCaptionAndPressedMovesItOneDownRight) {
    FillBox(0, 0, 640, 480, 1);
    const int x = 100, y = 100, w = 90;
    const std::string caption = "\x89 &OK";
    DrawButton(x, y, w, caption);
    EXPECT_EQ(GetPixel(x - 1, y - 1), 0);
    // The face covers offsets 0 to w and 0 to 30; the black outline lies one pixel outside it on
    // each side.
    EXPECT_EQ(GetPixel(x + w + 1, y + 31), 0);
    EXPECT_EQ(GetPixel(x - 2, y - 2), 1);
    EXPECT_EQ(GetPixel(x, y), 15);
    EXPECT_EQ(GetPixel(x + w, y + 30), 8);
    // The caption starts at x + (90 + 7 - 44) / 2; the hot-key bar sits 16
    // rows below its top, under the O.
    ASSERT_EQ(TextWidth(caption), 44);
    const int tx = x + 26;
    std::vector<std::pair<int, int>> bar;
    for (int i = 0; i < 7; ++i)
        bar.push_back({tx + TextWidth("\x89 ") + 1 + i - x, 0});
    // The rectangle is a single row, so the relative y is 0 throughout. The exact match also shows
    // that no other black pixel shares the row with the bar.
    EXPECT_EQ(PixelsOf(0, x, y + 23, x + w, y + 23), bar);
    auto up = PixelsOf(0, x + 1, y + 1, x + w - 1, y + 29);

    DrawButtonPressed(x, y, w, caption);
    EXPECT_EQ(GetPixel(x - 1, y - 1), 0);
    EXPECT_EQ(GetPixel(x, y), 8);
    EXPECT_EQ(GetPixel(x + w, y + 30), 15);
    // This rectangle has the size of the one read for the raised button but starts one pixel
    // further right and down. Equal relative lists therefore mean that the whole caption moved by
    // exactly (1, 1).
    EXPECT_EQ(PixelsOf(0, x + 2, y + 2, x + w, y + 30), up);
}

TEST_F(WindowTest, SmallButtonsShowTheirGlyph) {
    FillBox(0, 0, 640, 480, 1);
    DrawSmallButton(50, 50, 30);
    EXPECT_EQ(GetPixel(50, 50), 15);
    EXPECT_EQ(GetPixel(65, 65), 8);
    auto up = PixelsOf(0, 51, 51, 64, 64);
    EXPECT_FALSE(up.empty());
    DrawSmallButtonPressed(50, 50, 30);
    EXPECT_EQ(GetPixel(50, 50), 8);
    EXPECT_EQ(PixelsOf(0, 52, 52, 65, 65), up);
}

TEST_F(WindowTest, PushButtonClicksOnlyOnReleaseOverThePressedButton) {
    const int x = 100, y = 100, w = 90;
    const uint8_t id = 7;
    // The steps run in order and each starts from the pressed id the one before left behind: the
    // release in the fourth step is a click only because the third pressed the button again.
    struct Step {
        int px, py;
        bool held;
        bool click;
        uint8_t pressed;
        const char* what;
    } steps[] = {
        {150, 115, true, false, id, "press over the button"},
        {300, 300, true, false, 0, "move off: the press is given up"},
        {150, 115, true, false, id, "back over with the button held: pressed again"},
        {150, 115, false, true, 0, "release over it: a click"},
        {300, 300, true, false, 0, "press elsewhere"},
        {150, 115, true, false, id, "arrive over it held: pressed"},
        {150, 115, false, true, 0, "release: a click"},
        {100, 115, true, false, 0, "the left edge is not over the button"},
        {150, 130, true, false, 0, "nor is the bottom edge"},
        {300, 300, false, false, 0, "nothing held, nothing pressed"},
    };
    DrawButton(x, y, w, "&Go");
    for (const Step& s : steps) {
        PointerX() = s.px;
        PointerY() = s.py;
        FeedMouseButtons(s.held ? 1 : 0);
        EXPECT_EQ(PushButton(x, y, w, id, "&Go"), s.click) << s.what;
        EXPECT_EQ(PressedButtonId(), s.pressed) << s.what;
        // The top-left bevel pixel tells the look: dark when pressed, light when raised.
        EXPECT_EQ(GetPixel(x, y), s.pressed == id ? 8 : 15) << s.what;
    }
    // Over a button while another one is held down: nothing changes.
    PressedButtonId() = 5;
    PointerX() = 150;
    PointerY() = 115;
    FeedMouseButtons(1);
    EXPECT_FALSE(PushButton(x, y, w, id, "&Go"));
    EXPECT_EQ(PressedButtonId(), 5);
    EXPECT_EQ(PointerShapeLoaded(), PointerFinger);
    FeedMouseButtons(0);
}

TEST_F(WindowTest, DragToTheFarRightStopsAtTheScreenEdgeAndRestoresTheOldPlace) {
    Pattern(0, 0, 639, 479);
    std::vector<uint8_t> background = ScreenPixels();
    int x = 100, y = 100;
    const int w = 134, h = 115;
    HeapBlock area(AreaSize(x, y, x + w, y + h));
    // The background has to be saved before the window is drawn, since MoveWindowByTitle puts the
    // old place back from this area.
    SaveArea(x, y, x + w, y + h, area.data());
    DrawWindow(x, y, w, h, "Moving");
    PointerX() = 150;
    PointerY() = 110;
    FeedMouseButtons(1);
    // During the drag the mouse position stands for the window's top-left corner. So y ends at
    // 150, not at 150 - 10, and x is held at 638 - 134 = 504 although the script asks for 700.
    Events("wait 5\nmove 700 150\nwait 10\nmove 701 150\nwait 10\nrelease");
    // On success x, y and the area describe the new place, but the window is not drawn there; that
    // is left to the caller.
    ASSERT_TRUE(MoveWindowByTitle(x, y, w, h, area.data()));
    EXPECT_EQ(x + w, 638);
    EXPECT_EQ(y, 150);
    EXPECT_EQ(PointerShapeLoaded(), PointerMove);
    // The old place and the outline are gone; the area holds the new place.
    EXPECT_EQ(ScreenPixels(), background);
    // Blanks the new place first, so that the comparison holds only if the area really brings the
    // background back.
    FillBox(x, y, w + 1, h + 1, 0);
    RestoreArea(x, y, area.data());
    EXPECT_EQ(ScreenPixels(), background);
    // The mouse keeps its place on the window, and may go anywhere again.
    int mx = 0, my = 0;
    ReadPointer(mx, my);
    EXPECT_EQ(mx, x + 50);
    EXPECT_EQ(my, y + 10);
    Events("move 639 479");
    ReadPointer(mx, my);
    EXPECT_EQ(mx, 639);
    EXPECT_EQ(my, 479);
}

TEST_F(WindowTest, DragShowsADottedOutlineAndLeavesNoTrace) {
    FillBox(0, 0, 640, 480, 1);
    int px = 120, py = 60;
    FeedMouseButtons(1);
    const std::string shot = ::testing::TempDir() + "/drag_outline.png";
    const std::string unmoved = ::testing::TempDir() + "/drag_outline_unmoved.png";
    Events("wait 2\nshot " + unmoved + "\nwait 3\nmove 300 200\nwait 5\nshot " + shot +
           "\nwait 5\nrelease");
    DragOutline(100, 50, 40, 20, px, py);
    EXPECT_EQ(px, 300);
    EXPECT_EQ(py, 200);
    EXPECT_TRUE(PixelsOf(15, 0, 0, 639, 479).empty());
    EXPECT_TRUE(PixelsOf(0, 0, 0, 639, 479).empty());

    std::vector<uint32_t> seen = ReadShot(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int x, int y) { return seen[y * 640 + x]; };
    const uint32_t white = 0xFFFFFF, black = 0, blue = 0x0000AA;
    for (int i = 0; i < 40; ++i) {
        uint32_t expected = i > 0 && i % 4 == 0 ? black : white;
        EXPECT_EQ(at(300 + i, 200), expected) << "top " << i;
        // The side's last dot (20 is a multiple of 4) covers the bottom's first pixel.
        EXPECT_EQ(at(300 + i, 220), i == 0 ? black : expected) << "bottom " << i;
    }
    for (int j = 0; j < 20; ++j) {
        uint32_t expected = j > 0 && j % 4 == 0 ? black : white;
        EXPECT_EQ(at(300, 200 + j), expected) << "left " << j;
        EXPECT_EQ(at(340, 200 + j), expected) << "right " << j;
    }
    EXPECT_EQ(at(301, 201), blue);
    EXPECT_EQ(at(120, 60), blue);  // nothing left at the start
    // Before the first move the outline is at the window's own place.
    const std::vector<uint32_t> first = ReadShot(unmoved);
    ASSERT_EQ(first.size(), 640u * 480u);
    EXPECT_EQ(first[50 * 640 + 101], white);
    EXPECT_EQ(first[50 * 640 + 104], black);
    EXPECT_EQ(first[60 * 640 + 140], white);
}

TEST_F(WindowTest, NoDragWithoutMemoryForTheOutline) {
    int x = 100, y = 100;
    const int w = 134, h = 115;
    std::vector<uint8_t> area(AreaSize(x, y, x + w, y + h));
    SaveArea(x, y, x + w, y + h, area.data());
    // Lowered only after the area is saved, so that it is the drag itself that runs short.
    HeapSetBudget(100);
    PointerX() = 150;
    PointerY() = 110;
    FeedMouseButtons(1);
    EXPECT_FALSE(MoveWindowByTitle(x, y, w, h, area.data()));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    int mx = 0, my = 0;
    // The refused drag must also leave the mouse where it was, not at the window's corner.
    ReadPointer(mx, my);
    EXPECT_EQ(mx, 150);
    EXPECT_EQ(my, 110);
    FeedMouseButtons(0);
    HeapSetBudget(kDefaultHeapBudget);
}

TEST_F(WindowTest, TitleBarIsTheOnlyPlaceThatDrags) {
    int x = 100, y = 100;
    std::vector<uint8_t> area(AreaSize(x, y, x + 134, y + 115));
    FeedMouseButtons(1);
    // The first four points lie on the bevel of the title bar, at offsets 5 and 134 - 5 = 129
    // across and 5 and 21 down; the last is in the client area. Only the inside of the bar may
    // start a drag.
    for (auto [px, py] : {std::pair(105, 110), std::pair(229, 110), std::pair(150, 105),
                          std::pair(150, 121), std::pair(150, 140)}) {
        PointerX() = px;
        PointerY() = py;
        EXPECT_FALSE(MoveWindowByTitle(x, y, 134, 115, area.data())) << px << "," << py;
    }
    FeedMouseButtons(0);
}

TEST_F(WindowTest, WaitInputIdleDropsKeysAndWaitsForTheRelease) {
    // Keys a and b come before the release and are dropped; c comes after it and must survive.
    Events("key a\nkey b\npress\nwait 30\nrelease\nkey c");
    WaitInputIdle();
    EXPECT_FALSE(LeftButtonDown());
    ASSERT_TRUE(KeyAvailable());
    EXPECT_EQ(GetKey(), 'c');
}
