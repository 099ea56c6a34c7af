#include "lists/selection_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events.h"
#include "headless_fixture.h"
#include "lists/selection_list.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "platform/trace.h"
#include "script/script_state.h"
#include "shot_reader.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/ten_row_view.h"
#include "ui/window.h"

namespace {

constexpr int x0 = kSelectionX, y0 = kSelectionY, w = kSelectionW, h = kSelectionH;

// Clicks here leave 100 ms after their release.
constexpr EventPace kClickPace = {.afterClick = 100};
// The middle of row r of the list.
int RowY(int r) {
    return y0 + 32 + 14 * (r - 1) + 7;
}

// The rows and the track of a list as the layout draws them from scratch:
// entries from top, the highlighted one in row.
void DrawRowsFromLayout(const std::vector<std::string>& texts, int top, int row) {
    const int count = int(texts.size());
    FillBox(x0 + 12, y0 + 32, 308, 142, 7);
    auto drawRow = [&](int r, bool highlighted) {
        FillBox(x0 + 13, y0 + 19 + 14 * r, 307, 15, highlighted ? 8 : 7);
        int entry = top + r - 1;
        if (entry > count) return;
        const std::string& text = texts[entry - 1];
        for (size_t j = 1; j <= text.size(); ++j)
            DrawText(x0 + 7 + 8 * int(j), y0 + 16 + 14 * r, highlighted ? 15 : 0,
                     text.substr(j - 1, 1));
    };
    for (int r = 1; r <= std::min(10, count - top + 1); ++r)
        drawRow(r, false);
    drawRow(row, true);
    DrawScrollTrack(x0 + w - 24, y0 + 48, 110, count, top + row - 1);
}

}  // namespace

class SelectionWindowTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scriptState.selectionList = HeapBlock(kSelectionListBytes);
        Pattern(0, 0, 639, 479);
        background = ScreenPixels();
    }
    // The window puts back what it covered, wherever it was moved.
    void TearDown() override {
        EXPECT_EQ(ScreenPixels(), background);
        EXPECT_EQ(PressedButtonId(), 0);
        scriptState.selectionList.Release();
        HeadlessTest::TearDown();
    }
    // A word list of the texts, valued 10, 20, 30 ...
    static std::vector<std::string> Fill(std::string_view title, int count) {
        ResetList(2, title);
        std::vector<std::string> texts;
        for (int i = 1; i <= count; ++i) {
            texts.push_back("Item " + std::to_string(i));
            EXPECT_TRUE(AddListItem(std::to_string(10 * i), texts.back()));
        }
        return texts;
    }
    // Chooses with the events; the chosen item's value divided by ten.
    static int Choose(const std::string& events) {
        Events(events);
        TypedSlots chosen = {};
        EXPECT_TRUE(ChooseItem(chosen));
        EXPECT_TRUE(HeadlessEventsDone());
        return chosen.wordValue / 10;
    }
    // The pixels of the rectangle in a screenshot and on the screen now.
    static void ExpectRegion(const std::vector<int>& shot, int x1, int y1, int x2, int y2,
                             const char* what) {
        ASSERT_EQ(shot.size(), 640u * 480u);
        int wrong = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (shot[y * 640 + x] != GetPixel(x, y) && wrong++ < 5)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " is "
                                  << shot[y * 640 + x] << ", drawn " << int(GetPixel(x, y));
    }
    std::vector<uint8_t> background;
};

TEST_F(SelectionWindowTest, WindowIsDrawnByItsLayout) {
    std::vector<std::string> texts = Fill("Main menu", 3);
    const std::string shot = ::testing::TempDir() + "/selection_window.png";
    EXPECT_EQ(Choose("await list Main menu: 3 items\n" + Screenshot(shot) + Key("Enter")), 1);

    // The same window drawn here from its layout on the same background.
    DrawWindow(x0, y0, w, h, "Main menu");
    DrawSmallButton(x0 + w - 25, y0 + 30, 30);
    DrawSmallButton(x0 + w - 25, y0 + h - 80, 31);
    RaisedFrame(x0 + w - 25, y0 + 47, 15, 112);
    RaisedFrame(x0 + 10, y0 + 30, 312, 146);
    SunkenFrame(x0 + 11, y0 + 31, 310, 144);
    DrawRowsFromLayout(texts, 1, 1);
    DrawButton(x0 + w / 2 - 45, y0 + h - 50, 90, "\x89 &OK");
    std::vector<int> seen = ShotColours(shot);
    ExpectRegion(seen, x0, y0, x0 + w, y0 + h, "window");
    // A few places by number: the highlighted bar, a plain bar, the thumb.
    EXPECT_EQ(seen[(y0 + 33) * 640 + x0 + 13], 8);
    EXPECT_EQ(seen[(y0 + 47) * 640 + x0 + 319], 8);
    EXPECT_EQ(seen[(y0 + 48) * 640 + x0 + 13], 7);
    EXPECT_EQ(seen[(y0 + 50) * 640 + x0 + w - 23], 8);
    EXPECT_EQ(seen[(y0 + 31) * 640 + x0 + 11], 8);  // the sunken list frame
    Pattern(0, 0, 639, 479);
}

TEST_F(SelectionWindowTest, ScrollingLooksLikeDrawingTheRowsAnew) {
    const std::string dir = ::testing::TempDir();
    struct Case {
        int count;
        std::string keys;
        int top, row, chosen;
    } cases[] = {
        {12, std::string(10, 'D'), 2, 10, 11},  // ten times Down: one scroll
        {12, std::string(10, 'D') + std::string(10, 'U'), 1, 1, 1},
        {11, "N", 11, 1, 11},  // Page Down shows item 11 alone
        {11, "NP", 1, 1, 1},   // and Page Up goes back
        {30, "EH", 1, 1, 1},   // End, Home
        {30, "NNU", 20, 1, 20},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts = Fill("Rows", c.count);
        std::string events = "await list Rows\n";
        for (char k : c.keys)
            events += Key(k == 'D'   ? "Down"
                          : k == 'U' ? "Up"
                          : k == 'N' ? "PgDn"
                          : k == 'P' ? "PgUp"
                          : k == 'E' ? "End"
                                     : "Home");
        const std::string shot = dir + "/selection_rows.png";
        EXPECT_EQ(Choose(events + Screenshot(shot) + Key("Enter")), c.chosen) << c.keys;
        std::vector<int> seen = ShotColours(shot);
        Pattern(0, 0, 639, 479);
        DrawRowsFromLayout(texts, c.top, c.row);
        ExpectRegion(seen, x0 + 12, y0 + 32, x0 + 319, y0 + 173, c.keys.c_str());
        ExpectRegion(seen, x0 + w - 24, y0 + 48, x0 + w - 12, y0 + 157, c.keys.c_str());
        Pattern(0, 0, 639, 479);
    }
}

TEST_F(SelectionWindowTest, OnlyEnterOrOChoose) {
    Fill("Keys", 3);
    EXPECT_EQ(
        Choose("await list Keys\n" + Key("Esc") + Key("x") + Key("Right") + Key("Down") + Key("o")),
        2);
    Fill("Keys", 3);
    EXPECT_EQ(Choose("await list Keys\n" + Key("Down") + Key("Down") + Key("O")), 3);
    // Home on the first and Up on the first change nothing.
    EXPECT_EQ(Choose("await list Keys\n" + Key("Home") + Key("Up") + Key("Enter")), 1);
}

TEST_F(SelectionWindowTest, TheWheelStepsALineANotchAndScrolls) {
    Fill("Wheel", 14);
    // Twelve notches down scroll the view by three rows; three up step back.
    EXPECT_EQ(
        Choose("await list Wheel\nwheel down 12\nwait 10\nwheel up 3\nwait 10\n" + Key("Enter")),
        10);
    EXPECT_EQ(CurrentSelectionList()->viewRow, 7);
    // Turned before the window was ready, the wheel does not move it.
    Fill("Wheel", 3);
    EXPECT_EQ(Choose("wheel down 2\nawait list Wheel\n" + Key("Enter")), 1);
}

TEST_F(SelectionWindowTest, AClickOnTheHighlightedRowChoosesOtherRowsOnlyMoveTheHighlight) {
    Fill("Clicks", 3);
    // Row 2, then below the last item (nothing), then row 2 again.
    EXPECT_EQ(Choose("await list Clicks\n" + Click(250, RowY(2), kClickPace) +
                     Click(250, RowY(6), kClickPace) + Click(250, RowY(2), kClickPace)),
              2);
    // The list keeps where the highlight was left; a new one starts at 1.
    EXPECT_EQ(CurrentSelectionList()->currentItem, 2);
    Fill("Clicks", 3);
    EXPECT_EQ(Choose("await list Clicks\n" + Click(250, RowY(1), kClickPace)), 1);
    // The OK button chooses the highlighted item.
    Fill("Clicks", 3);
    EXPECT_EQ(Choose("await list Clicks\n" + Click(250, RowY(3), kClickPace) +
                     Click(x0 + w / 2, y0 + h - 35, kClickPace)),
              3);
}

TEST_F(SelectionWindowTest, TrackAndArrowsFollowALongList) {
    Fill("Long", 700);
    const std::string dir = ::testing::TempDir();
    const int trackX = x0 + w - 18;
    // End: the etched mark at the bottom of the track. A left click above it
    // jumps to 700 * 52 div 110 + 1 = 331, whose mark lies nearest(49.5) = 50
    // rows down; the right button below the mark pages to 341, the up
    // arrow steps back to 340.
    EXPECT_EQ(Choose("await list Long\n" + Key("End") + Screenshot(dir + "/long_end.png") +
                     Click(trackX, y0 + 100, kClickPace) + Screenshot(dir + "/long_jump.png") +
                     RightClick(trackX, y0 + 130, kClickPace) + Click(trackX, y0 + 37, kClickPace) +
                     Key("Enter")),
              340);
    std::vector<int> atEnd = ShotColours(dir + "/long_end.png");
    std::vector<int> jumped = ShotColours(dir + "/long_jump.png");
    ASSERT_EQ(atEnd.size(), 640u * 480u);
    ASSERT_EQ(jumped.size(), 640u * 480u);
    const int trackLeft = x0 + w - 24;
    EXPECT_EQ(atEnd[(y0 + 48 + 107) * 640 + trackLeft + 5], 8);
    EXPECT_EQ(atEnd[(y0 + 48 + 108) * 640 + trackLeft + 5], 15);
    EXPECT_EQ(jumped[(y0 + 48 + 52) * 640 + trackLeft + 5], 8);
    EXPECT_EQ(jumped[(y0 + 48 + 107) * 640 + trackLeft + 5], 7);
}

TEST_F(SelectionWindowTest, ArrowHeldDownRepeatsUntilTheEnd) {
    Fill("Held", 5);
    EXPECT_EQ(Choose("await list Held\n" + Moved(x0 + w - 18, y0 + h - 72) +
                     "press\nwait 2000\nrelease\nwait 20\n" + Key("Enter")),
              5);
}

TEST_F(SelectionWindowTest, DraggedWindowIsDrawnAtItsNewPlace) {
    Fill("Dragged", 3);
    const std::string shot = ::testing::TempDir() + "/selection_dragged.png";
    // The outline's corner follows the mouse; the window lands at (20, 30).
    EXPECT_EQ(Choose("await list Dragged\n" + Moved(x0 + 100, y0 + 12) + "press\nwait 20\n" +
                     Moved(20, 30) + "release\nwait 50\n" + Screenshot(shot) +
                     Click(120, 30 + 32 + 21, kClickPace) + Click(120, 30 + 32 + 21, kClickPace)),
              2);
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    EXPECT_EQ(seen[(30 + 33) * 640 + 20 + 13], 8);   // row 1 highlighted at the new place
    EXPECT_EQ(seen[(30 + 12) * 640 + 20 + 100], 3);  // its title bar
    EXPECT_EQ(seen[(y0 + 150) * 640 + x0 + 300], background[(y0 + 150) * 640 + x0 + 300]);
}

TEST_F(SelectionWindowTest, PointerShowsWhereAClickActs) {
    Fill("Shapes", 3);
    struct Case {
        int x, y;
        uint8_t shape;
    } cases[] = {
        {250, RowY(2), PointerFinger},              // a row
        {x0 + w / 2, y0 + h - 35, PointerFinger},   // OK
        {x0 + w - 18, y0 + 120, PointerFinger},     // the track below the thumb
        {x0 + w - 18, y0 + 37, PointerHand},        // up arrow on the first item
        {x0 + w - 18, y0 + h - 72, PointerFinger},  // down arrow
        {x0 + 100, y0 + 12, PointerMove},           // title bar
        {x0 + 100, y0 + h - 20, PointerHand},       // the body
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Choose("await list Shapes\n" + Moved(c.x, c.y) + "wait 30\n" + Key("Enter")), 1);
        EXPECT_EQ(PointerShapeLoaded(), c.shape) << c.x << "," << c.y;
    }
}

TEST_F(SelectionWindowTest, WithoutMemoryForTheScreenUnderItNothingIsChosen) {
    Fill("Short", 3);
    const uint32_t taken = kDefaultHeapBudget - HeapTotalFree();
    HeapSetBudget(taken + AreaSize(x0, y0, x0 + w, y0 + h) - 1);
    Events("await box Error: Not memory to initialize data!\nkey Enter\n");
    TypedSlots chosen = {};
    chosen.wordValue = 4321;
    EXPECT_FALSE(ChooseItem(chosen));
    EXPECT_EQ(SlotValue(2, chosen), 4321);
    EXPECT_TRUE(HeadlessEventsDone());
    HeapSetBudget(kDefaultHeapBudget);
}

TEST_F(SelectionWindowTest, EmptyListShowsNothing) {
    ResetList(1, "Empty");
    Events("");
    TypedSlots chosen = {};
    chosen.byteValue = 9;
    EXPECT_FALSE(ChooseItem(chosen));
    EXPECT_EQ(SlotValue(1, chosen), 9);
}
