/*
 * Opens and closes modal windows with the heap held to an exact number of free bytes, and compares
 * the screen, the free memory, the pointer and the pressed button id with what is expected. Both
 * tests set the default budget first, read from it what is already in use, and then set that
 * amount plus the bytes the case may have. The second test takes two windows from the first one's
 * table and allows each a byte less.
 */
#include "ui/modal_frame.h"

#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "platform/heap.h"
#include "ui/button.h"
#include "ui/pointer.h"
#include "ui/screen.h"

namespace {

struct FrameCase {
    const char* what;
    // w and h are distances to the last column and row: 134 from column 254 ends on 388 and covers
    // 135 columns.
    int x, y, w, h;
    FrameKeep keep;
};

// The halves case is the record editor's window; its area in one piece
// would pass 65535 bytes. A window may start on the first column and row
// and end on the last.
const FrameCase kFrames[] = {
    {"whole", 254, 182, 134, 115, FrameKeep::Whole},
    {"halves", 42, 107, 555, 265, FrameKeep::Halves},
    {"whole, in the bottom right corner", 639 - 134, 479 - 115, 134, 115, FrameKeep::Whole},
    {"halves, in the bottom right corner", 639 - 555, 479 - 265, 555, 265, FrameKeep::Halves},
    {"whole, in the top left corner", 0, 0, 134, 115, FrameKeep::Whole},
    {"halves, in the top left corner", 0, 0, 555, 265, FrameKeep::Halves},
};

}  // namespace

class ModalFrameTest : public HeadlessTest {};

TEST_F(ModalFrameTest, ClosingPutsBackWhatTheWindowCoveredAndGivesTheMemoryBack) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.what);
        // Room for exactly its area, or twice the upper half's, is enough.
        const uint32_t need = c.keep == FrameKeep::Whole
                                  ? AreaSize(c.x, c.y, c.x + c.w, c.y + c.h)
                                  : 2u * AreaSize(c.x, c.y, c.x + c.w, c.y + c.h / 2 + 1);
        // The bytes in use come out right below only under the default budget, not under the one
        // the case before left.
        HeapSetBudget(kDefaultHeapBudget);
        HeapSetBudget(kDefaultHeapBudget - HeapTotalFree() + need);
        Pattern(0, 0, 639, 479);
        const auto before = ScreenPixels();
        const uint32_t freeBefore = HeapTotalFree();
        // The copy above has no pointer in it, so opening must hide the pointer before it keeps
        // the area, or closing could paint it back.
        ShowPointer();
        PressedButtonId() = 7;

        ModalFrame frame;
        ASSERT_TRUE(OpenModalFrame(frame, c.x, c.y, c.w, c.h, c.keep));
        EXPECT_FALSE(PointerVisible());
        EXPECT_EQ(PressedButtonId(), 0);
        EXPECT_EQ(HeapTotalFree(), 0u);
        FillBox(c.x, c.y, c.w + 1, c.h + 1, 3);  // the window, its edges included

        // Set again because opening cleared it, so the 0 below must come from closing.
        PressedButtonId() = 7;
        CloseModalFrame(frame, c.x, c.y);
        EXPECT_EQ(ScreenPixels(), before);
        EXPECT_EQ(PressedButtonId(), 0);
        EXPECT_EQ(HeapTotalFree(), freeBefore);
    }
}

TEST_F(ModalFrameTest, AWindowThatCannotBeKeptKeepsNothingAndItsCloseDrawsNothing) {
    const uint16_t whole = AreaSize(254, 182, 254 + 134, 182 + 115);
    // The upper half ends on row 107 + 132 + 1 = 240, which makes 134 of the window's 266 rows.
    const uint16_t half = AreaSize(42, 107, 42 + 555, 107 + 265 / 2 + 1);
    struct Refusal {
        const char* what;
        FrameCase frame;
        uint32_t budget;
    } refusals[] = {
        {"left of the screen", {"", -1, 182, 134, 115, FrameKeep::Whole}, kDefaultHeapBudget},
        {"below the screen", {"", 254, 400, 134, 115, FrameKeep::Whole}, kDefaultHeapBudget},
        {"one column past the right edge",
         {"", 640 - 134, 182, 134, 115, FrameKeep::Whole},
         kDefaultHeapBudget},
        {"one row past the bottom",
         {"", 254, 480 - 115, 134, 115, FrameKeep::Whole},
         kDefaultHeapBudget},
        {"one byte short", kFrames[0], uint32_t(whole - 1)},
        {"room for one half only", kFrames[1], uint32_t(2 * half - 1)},
        {"too large for one area", {"", 42, 107, 555, 265, FrameKeep::Whole}, kDefaultHeapBudget},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        HeapSetBudget(kDefaultHeapBudget);
        const uint32_t taken = kDefaultHeapBudget - HeapTotalFree();
        HeapSetBudget(taken + r.budget);
        ModalFrame frame;
        const FrameCase& c = r.frame;
        EXPECT_FALSE(OpenModalFrame(frame, c.x, c.y, c.w, c.h, c.keep));
        // With 2 * half - 1 bytes one half fits and the other does not, so the one already taken
        // must be given back.
        EXPECT_EQ(HeapTotalFree(), r.budget);
        Pattern(0, 0, 639, 479);
        const auto before = ScreenPixels();
        CloseModalFrame(frame, 254, 182);
        EXPECT_EQ(ScreenPixels(), before);
    }
}
