#include "ui/pointer.h"

#include <gtest/gtest.h>

#include "headless_fixture.h"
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

TEST_F(PointerTest, FollowsTheMouseWhileShownAndNotWhileHidden) {
    Events("move 100 100\nwait 10\nmove 200 150\n");
    ShowAt(PointerFinger, 50, 50);
    WaitMs(1);
    // The hot spot (1, 1) of the finger is W; (0, 1) is K.
    EXPECT_EQ(GetPixel(99, 100), 0);
    EXPECT_EQ(GetPixel(49, 50), 6);
    HidePointer();
    WaitMs(20);
    EXPECT_EQ(CountNot(6, 0, 0, 639, 479), 0);
    ShowPointer();  // comes back where it was last drawn, and the mouse with it
    int x, y;
    ReadPointer(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(GetPixel(99, 100), 0);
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
