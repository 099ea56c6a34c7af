/*
 * Tests list boxes through the pixels they leave on the screen and the index and row they keep.
 * Most tests build a list with Make on a freshly drawn window, then drive it by direct calls, by
 * scan codes or by a scripted mouse that RunPasses feeds through a dialog-like loop. Steps that
 * redraw only part of a list are checked with MatchesFreshDrawing, which compares the screen with
 * a full drawing of the same state; other checks read single pixels at offsets from the window's
 * corner. A script must be queued with Events before RunPasses, since the loop ends as soon as no
 * events are left.
 */
#include "ui/list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "events.h"
#include "headless_fixture.h"
#include "host/screenshot.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "ui/dialog_input.h"
#include "ui/font.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

// The file selector's place on the 640 x 480 screen.
constexpr int kX = 142, kY = 97;
constexpr int kW = 356, kH = 286;

// Text x and scroll column x of each list, relative to the window.
struct Place {
    int textX, colX, barW;
};
// The offsets count from the window's left edge, so the file list's text begins at 142 + 15 = 157
// on the screen. The drive list is served by the default branch, which also gives every path a
// return value.
Place PlaceOf(ListBoxKind kind) {
    switch (kind) {
        case ListBoxKind::FileList:
            return {15, 135, 116};
        case ListBoxKind::DirList:
            return {160, 280, 116};
        default:
            return {305, 330, 21};
    }
}

// Names with glyphs that reach the lowest rows of their cell.
std::string NameOf(int k) {
    // The number makes each name unique, so a row that shows the wrong item differs in a screen
    // comparison: item 1 is gypsy1.pqy, item 2 is query,jp2.pqy.
    return (k % 2 ? "gypsy" : "query,jp") + std::to_string(k) + ".pqy";
}

// The scripts here give every wait themselves.
constexpr EventPace kMoveOnly = {.afterMove = 0};

struct Calls {
    int changed = 0, focus = 0, chosen = 0;
};
// The counting hooks are lambdas without captures, so they count in this one global. SetUp clears
// it for each test; a test that runs several cases must also clear it between them.
Calls calls;

}  // namespace

// Gives each test cleared counters, the pointer at 0, 0 and a newly drawn window, so pixel checks
// do not depend on the test before.
class ListBoxTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        calls = {};
        PointerX() = PointerY() = 0;
        FillBox(0, 0, 640, 480, 1);
        DrawWindow(kX, kY, kW, kH, "File selector");
    }
    // A list of count items, drawn with its frame; selection as given.
    ListBox& Make(ListBoxKind kind, int count, int index = 1, int row = 1, bool focused = true) {
        // This destroys the list made before, so a reference returned by an earlier call must not
        // be used after the next one.
        box = std::make_unique<ListBox>();
        box->kind = kind;
        box->originX = kX;
        box->originY = kY;
        for (int k = 1; k <= count; ++k)
            AddListBoxItem(*box, NameOf(k));
        // Set directly and before a test installs its hooks, so building a list never counts as a
        // change of selection. The caller has to pass a pair that fits together: the selected item
        // stands in the given row, so row 1 shows item index - row + 1.
        box->index = index;
        box->row = row;
        box->focused = focused;
        DrawListBoxFrame(*box);
        DrawListBox(*box);
        return *box;
    }
    // Dialog passes over the list until the events have run out.
    static void RunPasses(ListBox& b) { RunPasses({&b}); }
    static void RunPasses(std::initializer_list<ListBox*> lists) {
        // The bound ends the loop even if the script never finishes, so a hanging list makes the
        // checks that follow fail instead of blocking the run.
        for (int pass = 0; pass < 100000 && !HeadlessEventsDone(); ++pass) {
            ShowPointer();
            // The position is read once per pass, before the lists look at it. All lists then get
            // their turn in the same pass, so a press on one can take the focus from another.
            ReadPointer(PointerX(), PointerY());
            for (ListBox* b : lists)
                ListBoxMouse(*b);
            // Asked only after the last list had its turn: where no list took the pointer, it
            // falls back to the hand.
            if (PointerUnclaimed()) SetPointerShape(PointerHand);
        }
        HidePointer();
    }
    // Whether the screen shows what a fresh drawing of the list's state shows.
    static bool MatchesFreshDrawing(const ListBox& b) {
        const uint8_t* frame = FrameBuffer();
        // The copy is needed because DrawListBox paints into the buffer that frame points to, so
        // afterwards frame holds the fresh drawing. The screen is left fully drawn, which keeps a
        // difference found at one step from showing up again at the next. The frame around the
        // list is not redrawn here.
        std::vector<uint8_t> seen(frame, frame + kScreenWidth * kScreenHeight);
        DrawListBox(b);
        return std::equal(seen.begin(), seen.end(), frame);
    }
    std::unique_ptr<ListBox> box;
};

// A page is six items, one less than the seven rows, and the row stays the same where it can: from
// item 1 in row 1, page down gives item 7 in row 1. With ten items the next page stops at item 10,
// and since item 7 is still at the top, the row becomes 10 - 7 + 1 = 4. Page up from item 12 goes
// straight to item 1 in row 1, not to item 6.
TEST_F(ListBoxTest, KeyStepsMoveTheSelectionAndTheRow) {
    struct Case {
        int count, index, row;
        uint8_t key;
        int wantIndex, wantRow;
        const char* what;
    } cases[] = {
        {10, 1, 1, kScanPageDown, 7, 1, "ten items: page down from the top"},
        {10, 7, 1, kScanPageDown, 10, 4, "ten items: second page down"},
        {12, 7, 1, kScanPageDown, 12, 6, "twelve items: second page down"},
        {7, 1, 1, kScanPageDown, 7, 1, "seven items: only the last shown"},
        {6, 2, 2, kScanPageDown, 6, 6, "a count divisible by six"},
        {40, 20, 3, kScanPageUp, 14, 3, "page up from item 20"},
        {40, 12, 3, kScanPageUp, 1, 1, "page up from item 12"},
        {40, 1, 1, kScanPageUp, 1, 1, "page up on the first item"},
        {40, 10, 7, kScanDown, 11, 7, "down in row 7 scrolls"},
        {40, 10, 1, kScanUp, 9, 1, "up in row 1 scrolls"},
        {40, 10, 4, kScanDown, 11, 5, "down inside the rows"},
        {40, 10, 4, kScanUp, 9, 3, "up inside the rows"},
        {5, 5, 5, kScanDown, 5, 5, "down on the last item"},
        {5, 1, 1, kScanUp, 1, 1, "up on the first item"},
        {1, 1, 1, kScanDown, 1, 1, "down in a one-item list"},
        {40, 20, 3, kScanHome, 1, 1, "home"},
        {40, 20, 3, kScanEnd, 40, 7, "end of a long list"},
        {5, 2, 2, kScanEnd, 5, 5, "end of a short list"},
        {0, 1, 1, kScanEnd, 1, 1, "end of an empty list"},
        {0, 1, 1, kScanPageDown, 1, 1, "page down in an empty list"},
        {0, 1, 1, kScanDown, 1, 1, "down in an empty list"},
    };
    for (const Case& c : cases) {
        ListBox& b = Make(ListBoxKind::FileList, c.count, c.index, c.row);
        // True is wanted even where nothing moves, such as down on the last item or any key in an
        // empty list: the result tells that the key belongs to the list, not that the selection
        // changed.
        EXPECT_TRUE(ListBoxKey(b, c.key)) << c.what;
        EXPECT_EQ(b.index, c.wantIndex) << c.what;
        EXPECT_EQ(b.row, c.wantRow) << c.what;
        EXPECT_TRUE(MatchesFreshDrawing(b)) << c.what;
    }
    EXPECT_FALSE(ListBoxKey(*box, 75));  // Left is not a list key
}

TEST_F(ListBoxTest, EveryStepLeavesTheScreenAsAFreshDrawing) {
    // Each step draws only what it changes: moved rows, one new row, the two
    // rows whose selection changed. The result must equal a full drawing.
    const std::string steps =
        "dddddddddddddddduuuuuuuuuuuuuuuuunnnnnppppphheehg5r3ndnuuuueg2eg30r7"
        "dddddpnpnhr6r2g1g40uuuuuuuudddddddddnennpppppr7ur1duddg9g3g9g4epuuuu";
    // The counts lie on both sides of the seven visible rows and include the empty list, so the
    // same script runs with and without scrolling for each kind of list.
    for (ListBoxKind kind : {ListBoxKind::FileList, ListBoxKind::DirList, ListBoxKind::DriveList}) {
        for (int count : {0, 1, 2, 3, 7, 8, 10, 13, 40}) {
            ListBox& b = Make(kind, count);
            for (size_t i = 0; i < steps.size(); ++i) {
                const char step = steps[i];
                // A digit after a letter is that letter's argument, and only g and r use it. At
                // the end of the string or before another letter it is 0.
                const int n =
                    i + 1 < steps.size() && isdigit(steps[i + 1]) ? steps[i + 1] - '0' : 0;
                switch (step) {
                    case 'd':
                        ListBoxDown(b);
                        break;
                    case 'u':
                        ListBoxUp(b);
                        break;
                    case 'h':
                        ListBoxHome(b);
                        break;
                    case 'e':
                        ListBoxEnd(b);
                        break;
                    case 'p':
                        ListBoxPageUp(b);
                        break;
                    case 'n':
                        ListBoxPageDown(b);
                        break;
                    case 'g':
                        // The digit counts in tens where the list is long enough: g3 goes to item
                        // 30 of 40 but to item 3 of 10. In short lists the item can lie past the
                        // end, as with g9 in a list of two, and the checks below then require a
                        // selection that is still valid.
                        GoToItem(b, n * 10 > count ? n : n * 10);
                        break;
                    case 'r':
                        SelectRow(b, n);
                        break;
                    default:
                        // Digits were already used by the letter before them. This continues the
                        // for loop, so the checks below are skipped as well.
                        continue;
                }
                const std::string where = "list " + std::to_string(int(kind)) + ", " +
                                          std::to_string(count) + " items, step " +
                                          std::to_string(i) + " '" + step + "'";
                // What has to hold after every step: the row is 1 to 7, the top item is at least
                // 1, and the index does not pass the last item, with 1 standing for the selection
                // of an empty list. The first failure ends the test, since later steps would build
                // on a broken state.
                ASSERT_GE(b.row, 1) << where;
                ASSERT_LE(b.row, 7) << where;
                ASSERT_GE(ListBoxTop(b), 1) << where;
                ASSERT_LE(b.index, count < 1 ? 1 : count) << where;
                ASSERT_TRUE(MatchesFreshDrawing(b)) << where;
            }
        }
    }
}

TEST_F(ListBoxTest, RowsBarsAndFramesStandWhereTheyBelong) {
    ListBox& files = Make(ListBoxKind::FileList, 3, 2, 2);
    const Place p = PlaceOf(ListBoxKind::FileList);
    const int tx = kX + p.textX;
    // Box frames: raised at x + 10, sunken inside it.
    EXPECT_EQ(GetPixel(kX + 10, kY + 80), 15);
    EXPECT_EQ(GetPixel(kX + 133, kY + 100), 8);
    EXPECT_EQ(GetPixel(kX + 11, kY + 100), 8);
    EXPECT_EQ(GetPixel(kX + 132, kY + 100), 15);
    // The selected row 2: a black bar from ty + 3 to ty + 17, tx - 1 to tx + 114.
    const int ty = kY + 65 + 30;
    // Each pair of checks takes a pixel just inside the bar and one just outside it, so a bar that
    // is one pixel too large or too small is noticed. Colour 7 is the list's ground.
    EXPECT_EQ(GetPixel(tx - 1, ty + 3), 0);
    EXPECT_EQ(GetPixel(tx + 114, ty + 17), 0);
    EXPECT_EQ(GetPixel(tx - 2, ty + 3), 7);
    EXPECT_EQ(GetPixel(tx + 115, ty + 17), 7);
    EXPECT_EQ(GetPixel(tx - 1, ty + 2), 7);
    EXPECT_EQ(GetPixel(tx - 1, ty + 18), 7);
    // Its text in colour 7 on the bar, the other rows' in colour 0.
    std::vector<uint8_t> drawn = ScreenPixels();
    // Drawing the same text a second time at the expected place and in the expected colour must
    // change no pixel. The row pitch is 15, so rows 1 and 3 lie 15 above and below ty.
    DrawText(tx, ty, 7, NameOf(2));
    DrawText(tx, ty - 15, 0, NameOf(1));
    DrawText(tx, ty + 15, 0, NameOf(3));
    EXPECT_EQ(ScreenPixels(), drawn);
    // Arrows and track.
    const int colX = kX + p.colX;
    // Raised parts have 15 at their top left corner and 8 at their bottom right. From the window's
    // top, the up arrow covers rows 80 to 95, the track 97 to 173 and the down arrow 175 to 190,
    // each 16 pixels wide.
    EXPECT_EQ(GetPixel(colX, kY + 80), 15);
    EXPECT_EQ(GetPixel(colX + 15, kY + 95), 8);
    EXPECT_EQ(GetPixel(colX, kY + 175), 15);
    EXPECT_EQ(GetPixel(colX + 15, kY + 190), 8);
    EXPECT_EQ(GetPixel(colX, kY + 97), 15);
    EXPECT_EQ(GetPixel(colX + 15, kY + 173), 8);
    // Unfocused: the bar goes, the text turns black.
    UnfocusListBox(files);
    // No DrawListBox call stands between these checks, so losing and gaining the focus must redraw
    // the selected row by themselves.
    EXPECT_EQ(GetPixel(tx - 1, ty + 3), 7);
    FocusListBox(files);
    EXPECT_EQ(GetPixel(tx - 1, ty + 3), 0);

    // The drive list's narrow bar.
    Make(ListBoxKind::DriveList, 3, 1, 1);
    // Make has replaced the list, so files must not be used from here on. Row 1 has its text top
    // at 65 + 15 = 80, which puts the bar at rows 83 to 97.
    const int dx = kX + PlaceOf(ListBoxKind::DriveList).textX;
    EXPECT_EQ(GetPixel(dx - 1, kY + 83), 0);
    EXPECT_EQ(GetPixel(dx + 19, kY + 97), 0);
    EXPECT_EQ(GetPixel(dx + 20, kY + 97), 7);
}

TEST_F(ListBoxTest, LongNamesStayInsideTheBar) {
    ListBox& b = Make(ListBoxKind::FileList, 0);
    AddListBoxItem(b, std::string(60, 'W'));
    // Without the focus there is no black bar, so a black pixel in the row can only be text. The
    // second drawing is needed because Make drew the list while it was still empty.
    b.focused = false;
    DrawListBox(b);
    const int tx = kX + 15;
    bool inked = false;
    for (int y = kY + 82; y < kY + 100; ++y) {
        // From the last column of the bar up to the sunken frame at x + 132, nothing may be drawn.
        for (int x = tx + 114; x <= kX + 131; ++x)
            EXPECT_EQ(GetPixel(x, y), 7) << x << "," << y;
        // Shows that the name was drawn nearly up to the limit; without this check a list that
        // draws no text at all would pass.
        inked = inked || GetPixel(tx + 100, y) == 0;
    }
    EXPECT_TRUE(inked);
}

TEST_F(ListBoxTest, EmptyListDrawsNothingAndKeepsItsSelection) {
    ListBox& b = Make(ListBoxKind::FileList, 0);
    std::vector<uint8_t> before = ScreenPixels();
    // All moves are tried on the focused empty list, along with a jump, a row selection and a
    // focus change. None may touch a pixel, not even to draw a bar in row 1.
    for (uint8_t key : {kScanHome, kScanUp, kScanPageUp, kScanEnd, kScanDown, kScanPageDown})
        ListBoxKey(b, key);
    GoToItem(b, 1);
    SelectRow(b, 1);
    FocusListBox(b);
    EXPECT_EQ(ScreenPixels(), before);
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(b.row, 1);
}

// The mark moves within 72 pixel rows that begin at y + 99. Up to 35 items its height is 72 /
// count rounded, so 35 items give 2; from 36 on it is a line of one dark and one light row. A
// single item fills the whole way.
TEST_F(ListBoxTest, PositionMarkIsABoxOrFromThirtySixItemsALine) {
    struct Case {
        int count, index;
        bool line;
        int top, height;  // line: its dark row; box: its top and height
    } cases[] = {
        {10, 1, false, 99, 7},    // 72 / 10 rounds to 7
        {10, 10, false, 164, 7},  // the bottom at 99 + 72
        {35, 1, false, 99, 2},    {36, 1, true, 100, 0}, {36, 36, true, 170, 0},
        {255, 128, true, 134, 0}, {1, 1, false, 99, 72},
    };
    for (const Case& c : cases) {
        // The row follows from the index so that it stays within 1 to 7 and the top item is at
        // least 1: item 128 gives 1 + 127 % 7 = 2, with item 127 at the top.
        Make(ListBoxKind::DirList, c.count, c.index, 1 + (c.index - 1) % 7);
        const int colX = kX + 280;
        std::string what = std::to_string(c.count) + " items, item " + std::to_string(c.index);
        if (c.line) {
            EXPECT_EQ(GetPixel(colX + 2, kY + c.top), 8) << what;
            EXPECT_EQ(GetPixel(colX + 13, kY + c.top), 15) << what;
            EXPECT_EQ(GetPixel(colX + 3, kY + c.top + 1), 15) << what;
            EXPECT_EQ(GetPixel(colX + 3, kY + c.top - 1), 7) << what;
            EXPECT_EQ(GetPixel(colX + 3, kY + c.top + 2), 7) << what;
        } else {
            // The box includes both its first and its last row, so a height of 7 from 99 ends at
            // 106, and colour 7 must show again at 98 and 107.
            EXPECT_EQ(GetPixel(colX + 2, kY + c.top), 8) << what;
            EXPECT_EQ(GetPixel(colX + 12, kY + c.top), 8) << what;
            EXPECT_EQ(GetPixel(colX + 13, kY + c.top + c.height), 15) << what;
            EXPECT_EQ(GetPixel(colX + 3, kY + c.top - 1), 7) << what;
            EXPECT_EQ(GetPixel(colX + 3, kY + c.top + c.height + 1), 7) << what;
        }
    }
}

TEST_F(ListBoxTest, EveryChangeOfTheSelectionRunsTheHook) {
    ListBox& b = Make(ListBoxKind::FileList, 10);
    b.selectionChanged = [](ListBox&) { ++calls.changed; };
    ListBoxUp(b);  // nothing to do
    ListBoxHome(b);
    GoToItem(b, 1);
    EXPECT_EQ(calls.changed, 0);
    // Five calls that each move the selection exactly once. The count holds only if page up from
    // item 10 does not land on item 4, since the jump to item 4 would then change nothing; this
    // close to the start it goes to item 1, as in the key table.
    ListBoxDown(b);
    ListBoxEnd(b);
    ListBoxPageUp(b);
    GoToItem(b, 4);
    SelectRow(b, 2);
    EXPECT_EQ(calls.changed, 5);
}

// Mouse: a pass loop over one list, fed by the event script.
TEST_F(ListBoxTest, ClicksFocusSelectAndChoose) {
    // The middle of row 3: 97 + 65 + 45 + 10 = 217 on the screen, inside the bar that row would
    // have.
    const int rowY = [](int r) { return kY + 65 + 15 * r + 10; }(3);
    struct Case {
        ListBoxKind kind;
        int count;
        bool focused;
        std::string events;
        int wantIndex;
        bool wantFocus;
        int wantChosen;
        const char* what;
    } cases[] = {
        {ListBoxKind::FileList, 5, false,
         Moved(kX + 50, rowY, kMoveOnly) + "press\nwait 20\nrelease\n", 1, true, 0,
         "a press on an unfocused list only focuses it"},
        {ListBoxKind::FileList, 5, true,
         Moved(kX + 50, rowY, kMoveOnly) + "press\nwait 20\nrelease\n", 3, true, 0,
         "a first click selects"},
        {ListBoxKind::FileList, 5, true,
         Moved(kX + 50, rowY, kMoveOnly) +
             "press\nwait 20\nrelease\nwait 20\npress\nwait 20\nrelease\n",
         3, true, 1, "a second click chooses"},
        {ListBoxKind::FileList, 2, true,
         Moved(kX + 50, rowY, kMoveOnly) + "press\nwait 20\nrelease\n", 1, true, 0,
         "a click below the last item does nothing"},
        {ListBoxKind::FileList, 5, true,
         Moved(kX + 50, rowY, kMoveOnly) + "press right\nwait 20\nrelease right\n", 1, true, 0,
         "the right button does not select"},
        {ListBoxKind::DirList, 5, true,
         Moved(kX + 200, kY + 97, kMoveOnly) + "press\nwait 20\nrelease\n", 1, true, 1,
         "the directory list's row 1 reaches the bottom of its bar"},
        {ListBoxKind::DriveList, 5, true,
         Moved(kX + 310, kY + 99, kMoveOnly) + "press\nwait 20\nrelease\n", 2, true, 0,
         "the drive list's row 2 begins with its bar"},
        {ListBoxKind::DriveList, 9, true,
         Moved(kX + 310, kY + 189, kMoveOnly) + "press\nwait 20\nrelease\n", 7, true, 0,
         "the lowest pixel row counts as row 7"},
    };
    for (const Case& c : cases) {
        calls = {};
        ListBox& b = Make(c.kind, c.count, 1, 1, c.focused);
        b.choose = [](ListBox&) { ++calls.chosen; };
        Events(c.events);
        RunPasses(b);
        EXPECT_EQ(b.index, c.wantIndex) << c.what;
        // The lists start with item 1 in row 1 and no case scrolls, so the item number is also the
        // row number.
        EXPECT_EQ(b.row, c.wantIndex) << c.what;
        EXPECT_EQ(b.focused, c.wantFocus) << c.what;
        EXPECT_EQ(calls.chosen, c.wantChosen) << c.what;
    }
}

TEST_F(ListBoxTest, FocusHookDecidesWhoGetsTheFocus) {
    ListBox& b = Make(ListBoxKind::DirList, 5, 1, 1, false);
    b.takeFocus = [](ListBox& l) {
        ++calls.focus;
        FocusListBox(l);
    };
    Events(Moved(kX + 200, kY + 120, kMoveOnly) + "press\nwait 20\nrelease\n");
    RunPasses(b);
    EXPECT_EQ(calls.focus, 1);
    EXPECT_TRUE(b.focused);
    // The press was on row 3, so an index still at 1 shows that it was used up by the focus
    // change.
    EXPECT_EQ(b.index, 1);
}

TEST_F(ListBoxTest, EmptyFileAndDirectoryListsIgnoreTheMouse) {
    for (ListBoxKind kind : {ListBoxKind::FileList, ListBoxKind::DirList}) {
        ListBox& b = Make(kind, 0, 1, 1, false);
        // ReadPointer writes the pointer position, so it has to run before the test sets its own.
        // The list is then called once directly, without a script or RunPasses.
        ReadPointer(PointerX(), PointerY());
        PointerX() = kX + PlaceOf(kind).textX + 20;
        PointerY() = kY + 100;
        FeedMouseButtons(1);
        EXPECT_FALSE(ListBoxMouse(b));
        FeedMouseButtons(0);
        EXPECT_FALSE(b.focused);
        EXPECT_TRUE(PointerUnclaimed());
    }
    // The drive list takes the pointer even when empty.
    ListBox& drives = Make(ListBoxKind::DriveList, 0, 1, 1, false);
    ReadPointer(PointerX(), PointerY());
    PointerX() = kX + 310;
    PointerY() = kY + 100;
    EXPECT_TRUE(ListBoxMouse(drives));
    EXPECT_FALSE(PointerUnclaimed());
    EXPECT_EQ(PointerShapeLoaded(), PointerFinger);
}

// The first move comes with the press and the others at 75 ms intervals: in 300 ms they fall at 0,
// 75, 150 and 225 ms, so item 1 becomes item 5. The 5000 ms holds leave time for far more moves
// than there are items, so they show the stop at either end.
TEST_F(ListBoxTest, HeldArrowRepeatsEverySeventyFiveMilliseconds) {
    const int colX = kX + 135;
    struct Case {
        int count, index, row;
        int arrowY;
        int holdMs;
        int wantIndex;
        const char* what;
    } cases[] = {
        {40, 1, 1, kY + 185, 20, 2, "a short press moves one item"},
        {40, 1, 1, kY + 185, 300, 5, "four repeats in 300 ms"},
        {10, 1, 1, kY + 185, 5000, 10, "down stops at the last item"},
        {40, 30, 4, kY + 85, 300, 26, "up repeats the same way"},
        {40, 6, 4, kY + 85, 5000, 1, "up stops at the first item"},
    };
    for (const Case& c : cases) {
        ListBox& b = Make(ListBoxKind::FileList, c.count, c.index, c.row);
        Events(Moved(colX + 7, c.arrowY, kMoveOnly) + "press\nwait " + std::to_string(c.holdMs) +
               "\nrelease\n");
        RunPasses(b);
        EXPECT_EQ(b.index, c.wantIndex) << c.what;
        EXPECT_TRUE(MatchesFreshDrawing(b)) << c.what;
        // The arrow is drawn up again.
        EXPECT_EQ(GetPixel(colX, c.arrowY - 5), 15) << c.what;
    }
}

// The left button goes to the item in proportion to the height within the 72 rows from y + 99 and
// puts it in row 1: (135 - 99) * 40 / 72 + 1 = 21, and for 160 it is 33 + 1 = 34. The right button
// moves by a page of six and keeps the row.
TEST_F(ListBoxTest, TrackPressJumpsOrPages) {
    const int colX = kX + 280;
    struct Case {
        int index, row;
        int py;
        const char* button;
        int wantIndex, wantRow;
        const char* what;
    } cases[] = {
        // 40 items, item 30: the mark spans about y + 150 to y + 155.
        {30, 7, kY + 135, "left", 21, 1, "left above the mark jumps to its proportion"},
        {30, 7, kY + 135, "right", 24, 7, "right above the mark pages up"},
        {10, 3, kY + 160, "left", 34, 1, "left below the mark jumps"},
        {10, 3, kY + 160, "right", 16, 3, "right below the mark pages down"},
        {30, 7, kY + 152, "left", 30, 7, "a press on the mark does nothing"},
        {10, 3, kY + 172, "left", 10, 3, "the track's last row is outside"},
    };
    for (const Case& c : cases) {
        ListBox& b = Make(ListBoxKind::DirList, 40, c.index, c.row);
        Events(Moved(colX + 7, c.py, kMoveOnly) + "press " + c.button + "\nwait 20\nrelease " +
               c.button + "\n");
        RunPasses(b);
        EXPECT_EQ(b.index, c.wantIndex) << c.what;
        EXPECT_EQ(b.row, c.wantRow) << c.what;
    }
}

TEST_F(ListBoxTest, ScreenshotsOfTheThreeLists) {
    const std::string dir = ::testing::TempDir();
    ListBox files, dirs, drives;
    files.kind = ListBoxKind::FileList;
    dirs.kind = ListBoxKind::DirList;
    drives.kind = ListBoxKind::DriveList;
    // The focus moves as the dialog moves it: off the list that had it.
    static ListBox* focusedList = nullptr;
    focusedList = &files;
    for (ListBox* b : {&files, &dirs, &drives}) {
        b->originX = kX;
        b->originY = kY;
        b->takeFocus = [](ListBox& l) {
            UnfocusListBox(*focusedList);
            FocusListBox(l);
            focusedList = &l;
        };
    }
    for (int k = 1; k <= 12; ++k)
        AddListBoxItem(files, "SAVE" + std::to_string(k) + ".DAT");
    for (const char* d : {"..", "GAMES", "save_dir", "TOOLS"})
        AddListBoxItem(dirs, d);
    for (const char* d : {"A:", "C:", "D:"})
        AddListBoxItem(drives, d);
    // Has to agree with focusedList, since the hook takes the focus off that list before it gives
    // it to another.
    files.focused = true;
    files.index = 3;
    files.row = 3;
    for (ListBox* b : {&files, &dirs, &drives}) {
        DrawListBoxFrame(*b);
        DrawListBox(*b);
    }
    ASSERT_TRUE(WriteScreenshot(dir + "/list_boxes.png"));
    // The down arrow held: the shot is taken while it repeats.
    Events(Moved(kX + 142, kY + 185, kMoveOnly) + "press\nwait 200\nshot " + dir +
           "/list_boxes_held.png\nwait 100\nrelease\nwait 200\n" +
           Moved(kX + 250, kY + 110, kMoveOnly) + "wait 20\npress\nwait 20\nrelease\n");
    // All three lists share the loop: the held arrow first moves the file list's selection, then
    // the press at x + 250 lands in the directory list, whose hook takes the focus over.
    RunPasses({&files, &dirs, &drives});
    EXPECT_GT(files.index, 3);
    EXPECT_TRUE(dirs.focused);
    EXPECT_FALSE(files.focused);
    ASSERT_TRUE(WriteScreenshot(dir + "/list_boxes_after.png"));
}
