#include "ui/pointer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "headless_fixture.h"
#include "platform/backend.h"
#include "ui/timer.h"

class PointerTest : public HeadlessTest {
  protected:
    // Places the pointer at (x, y) on a screen filled with colour 6.
    static void ShowAt(uint8_t shape, int x, int y) {
        FillBox(0, 0, 640, 480, 6);
        SetPointerShape(shape);
        MovePointer(x, y);
        ShowPointer();
    }
    static int CountNot(int colour, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += GetPixel(x, y) != colour;
        return n;
    }
};

TEST_F(PointerTest, FingerAtTheTopLeftCornerIsClipped) {
    ShowAt(PointerFinger, 0, 0);
    // Image pixel (1, 1) is white and lands on (0, 0); image row 0 and
    // column 0 are cut off.
    EXPECT_EQ(GetPixel(0, 0), 15);
    EXPECT_EQ(GetPixel(0, 1), 15);  // image (1, 2)
    EXPECT_EQ(GetPixel(1, 1), 15);  // image (2, 2)
    EXPECT_EQ(GetPixel(2, 1), 0);   // image (3, 2)
    EXPECT_EQ(GetPixel(6, 14), 0);  // image (7, 15): the last row is drawn
    EXPECT_EQ(GetPixel(6, 15), 6);
}

TEST_F(PointerTest, MoveCrossAtTheBottomRightDrawsOnlyItsUpperLeftQuarter) {
    ShowAt(PointerMove, 639, 479);
    EXPECT_EQ(GetPixel(639, 479), 15);  // the hot spot (7, 7) is W
    EXPECT_EQ(GetPixel(632, 479), 0);   // image (0, 7) is K
    EXPECT_EQ(GetPixel(639, 472), 0);   // image (7, 0) is K
    EXPECT_EQ(CountNot(6, 0, 0, 639, 479), CountNot(6, 632, 472, 639, 479));
    HidePointer();
    EXPECT_EQ(CountNot(6, 0, 0, 639, 479), 0);
}

// Each shape's image starts at its first column and row, so its drawn
// corner lies its hot spot up and left of the pointer.
TEST_F(PointerTest, EachShapeIsDrawnAroundItsHotSpot) {
    const struct {
        uint8_t shape;
        int hotX, hotY;
    } cases[] = {
        {PointerHand, 4, 0}, {PointerFinger, 1, 1}, {PointerMove, 7, 7}, {PointerWait, 6, 7}};
    for (const auto& c : cases) {
        ShowAt(c.shape, 300, 200);
        int left = 640, top = 480;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (GetPixel(x, y) != 6) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        EXPECT_EQ(left, 300 - c.hotX) << int(c.shape);
        EXPECT_EQ(top, 200 - c.hotY) << int(c.shape);
        HidePointer();
    }
}

TEST_F(PointerTest, HideRestoresTheBackgroundExactly) {
    Pattern(0, 0, 63, 63);
    SetPointerShape(PointerHand);
    MovePointer(20, 20);
    ShowPointer();
    EXPECT_NE(GetPixel(19, 20), (19 * 3 + 20 * 5) % 16);  // hand row 0 col 3 = K over the pattern
    HidePointer();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(GetPixel(x, y), (x * 3 + y * 5) % 16) << x << "," << y;
}

// Where the program put the mouse last, for the warps a backend is asked for.
struct Warps {
    int count = 0;
    int x = -1, y = -1;
} warps;
void CountWarp(int x, int y) {
    ++warps.count;
    warps.x = x;
    warps.y = y;
}

// Hidden, the pointer is not drawn; shown again, it comes where the mouse
// went meanwhile, and the mouse stays there: only MovePointer moves it.
TEST_F(PointerTest, FollowsTheMouseWhileShownAndShowsWhereItWentWhileHidden) {
    static Backend counting = HeadlessBackend();
    counting.warpMouse = CountWarp;
    ASSERT_TRUE(PlatformStartWith(counting));
    warps = {};
    Events("move 100 100\nwait 10\nmove 200 150\n");
    ShowAt(PointerFinger, 50, 50);
    EXPECT_EQ(warps.count, 1);  // MovePointer's
    WaitMs(1);
    // The hot spot (1, 1) of the finger is W; (0, 1) is K.
    EXPECT_EQ(GetPixel(99, 100), 0);
    EXPECT_EQ(GetPixel(49, 50), 6);
    HidePointer();
    WaitMs(20);
    EXPECT_EQ(CountNot(6, 0, 0, 639, 479), 0);
    ShowPointer();
    EXPECT_EQ(GetPixel(199, 150), 0);
    EXPECT_EQ(CountNot(6, 0, 0, 639, 479), CountNot(6, 190, 140, 220, 170));
    int x, y;
    ReadPointer(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
    EXPECT_EQ(warps.count, 1);
    // A place the program gives is where the pointer shows next.
    MovePointer(30, 40);
    ShowPointer();
    EXPECT_EQ(warps.count, 2);
    EXPECT_EQ(warps.x, 30);
    EXPECT_EQ(GetPixel(29, 40), 0);
    PlatformStartWith(HeadlessBackend());
}

TEST_F(PointerTest, ShapeChangesRedrawAtTheSamePlaceAndClaimsClearTheFlag) {
    ShowAt(PointerFinger, 300, 200);
    EXPECT_EQ(GetPixel(299, 200), 0);  // finger (0, 1) = K
    SetPointerShape(PointerMove);
    EXPECT_EQ(GetPixel(300, 200), 15);  // cross hot spot (7, 7) = W
    EXPECT_EQ(GetPixel(293, 200), 0);   // cross (0, 7) = K
    int x, y;
    ReadPointer(x, y);
    EXPECT_TRUE(PointerUnclaimed());
    ClaimPointer(PointerFinger);
    EXPECT_FALSE(PointerUnclaimed());
    EXPECT_EQ(PointerShapeLoaded(), PointerFinger);
}

TEST_F(PointerTest, LimitsClampTheMouse) {
    Events("move 600 470\n");
    SetPointerLimits(10, 10, 500, 400);
    int x, y;
    ReadPointer(x, y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 400);
}

// Shut down, the pointer is taken off the screen and a move draws nothing.
TEST_F(PointerTest, ShutdownTakesThePointerOffAndLaterMovesDrawNothing) {
    FillBox(0, 0, 640, 480, 6);
    const auto before = ScreenPixels();
    MovePointer(100, 100);
    ShowPointer();
    PointerShutdown();
    EXPECT_FALSE(PointerVisible());
    EXPECT_EQ(ScreenPixels(), before);
    FeedMouseMove(200, 200);
    EXPECT_EQ(ScreenPixels(), before);
}

// Without a mouse there is no pointer to show, and a read leaves the
// position and the claim as they were.
TEST_F(PointerTest, WithoutAMouseNothingIsShownOrRead) {
    PointerShutdown();
    setenv("HALVANE_NO_MOUSE", "1", 1);
    const bool started = PlatformStart();
    PointerStartup();
    unsetenv("HALVANE_NO_MOUSE");
    ASSERT_TRUE(started);
    EXPECT_FALSE(MousePresent());
    FillBox(0, 0, 640, 480, 6);
    const auto before = ScreenPixels();
    ShowPointer();
    EXPECT_FALSE(PointerVisible());
    EXPECT_EQ(ScreenPixels(), before);
    int x = 7, y = 9;
    ReadPointer(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_FALSE(PointerUnclaimed());
}
