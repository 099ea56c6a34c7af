#include "ui/ten_row_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "ui/screen.h"

namespace {

// What the rules asked the window to draw, in order: "p3:5" is row 3 drawn
// plain showing entry 5, "h" the same highlighted; "top" and "bottom" the
// one-row scrolls, "clear" the emptied rows.
std::vector<std::string> drawn;

std::string Row(const TenRowView& view, int row) {
    return std::to_string(row) + ":" + std::to_string(TopItem(view) + row - 1);
}
void RecordRow(const TenRowView& view, int row, bool highlighted) {
    drawn.push_back(std::string(highlighted ? "h" : "p").append(Row(view, row)));
}
void RecordTop(const TenRowView&) {
    drawn.push_back("top");
}
void RecordBottom(const TenRowView&) {
    drawn.push_back("bottom");
}
void RecordClear(const TenRowView&) {
    drawn.push_back("clear");
}

constexpr TenRowPainter kRecorder = {RecordRow, RecordTop, RecordBottom, RecordClear};

enum class Step { LineDown, LineUp, GoFirst, GoLast, PageDown, PageUp, JumpTo, ClickRow };

void RunStep(Step step, TenRowView& view, int k) {
    switch (step) {
        case Step::LineDown:
            LineDown(view, kRecorder);
            break;
        case Step::LineUp:
            LineUp(view, kRecorder);
            break;
        case Step::GoFirst:
            GoFirst(view, kRecorder);
            break;
        case Step::GoLast:
            GoLast(view, kRecorder);
            break;
        case Step::PageDown:
            PageDown(view, kRecorder);
            break;
        case Step::PageUp:
            PageUp(view, kRecorder);
            break;
        case Step::JumpTo:
            JumpTo(view, kRecorder, k);
            break;
        case Step::ClickRow:
            ClickRow(view, kRecorder, k);
            break;
    }
}

// A full redraw of the rows from top showing entries up to last, with
// the highlight on row.
std::string Full(int top, int last, int row) {
    std::string out = "clear";
    for (int r = 1; r <= 10 && top + r - 1 <= last; ++r)
        out += " p" + std::to_string(r) + ":" + std::to_string(top + r - 1);
    return out + " h" + std::to_string(row) + ":" + std::to_string(top + row - 1);
}

struct StepCase {
    const char* name;
    Step step;
    int k;
    TenRowView before;
    uint16_t current, row;
    std::string drawn;  // joined by spaces
};

}  // namespace

class TenRowViewTest : public HeadlessTest {};

TEST_F(TenRowViewTest, StepsMoveTheHighlightScrollOrRedrawAsTheirRulesSay) {
    const StepCase cases[] = {
        {"down in the view", Step::LineDown, 0, {20, 3, 3}, 4, 4, "p3:3 h4:4"},
        {"down at row 10 scrolls", Step::LineDown, 0, {20, 10, 10}, 11, 10, "p10:10 top h10:11"},
        {"down on the last", Step::LineDown, 0, {20, 20, 10}, 20, 10, ""},
        {"up in the view", Step::LineUp, 0, {20, 5, 3}, 4, 2, "p3:5 h2:4"},
        {"up at row 1 scrolls", Step::LineUp, 0, {20, 11, 1}, 10, 1, "p1:11 bottom h1:10"},
        {"up on the first", Step::LineUp, 0, {20, 1, 1}, 1, 1, ""},
        {"home on the first", Step::GoFirst, 0, {20, 1, 1}, 1, 1, ""},
        {"home with item 1 in view", Step::GoFirst, 0, {20, 5, 5}, 1, 1, "p5:5 h1:1"},
        {"home from further down", Step::GoFirst, 0, {20, 15, 3}, 1, 1, Full(1, 20, 1)},
        {"end on the last", Step::GoLast, 0, {12, 12, 10}, 12, 10, ""},
        {"end with the last in view", Step::GoLast, 0, {12, 5, 3}, 12, 10, "p3:5 h10:12"},
        {"end out of view", Step::GoLast, 0, {20, 5, 3}, 20, 10, Full(11, 20, 10)},
        {"page down of eleven", Step::PageDown, 0, {11, 1, 1}, 11, 1, Full(11, 11, 1)},
        {"page down by ten", Step::PageDown, 0, {30, 5, 3}, 15, 3, Full(13, 30, 3)},
        {"page down, last in view", Step::PageDown, 0, {25, 18, 3}, 25, 10, "p3:18 h10:25"},
        {"page down to a short page", Step::PageDown, 0, {25, 17, 3}, 25, 1, Full(25, 25, 1)},
        {"page down on the last", Step::PageDown, 0, {25, 25, 4}, 25, 4, ""},
        {"page up of eleven", Step::PageUp, 0, {11, 11, 1}, 1, 1, Full(1, 11, 1)},
        {"page up with item 1 in view", Step::PageUp, 0, {20, 3, 3}, 1, 1, "p3:3 h1:1"},
        {"page up to the top", Step::PageUp, 0, {20, 8, 2}, 8, 8, Full(1, 20, 8)},
        {"page up by ten", Step::PageUp, 0, {30, 25, 8}, 15, 8, Full(8, 30, 8)},
        {"page up, row follows", Step::PageUp, 0, {30, 14, 10}, 4, 4, Full(1, 30, 4)},
        {"page up on the first", Step::PageUp, 0, {30, 1, 1}, 1, 1, ""},
        {"jump in view", Step::JumpTo, 7, {20, 5, 3}, 7, 5, "p3:5 h5:7"},
        {"jump out of view", Step::JumpTo, 15, {20, 5, 3}, 15, 1, Full(15, 20, 1)},
        {"jump to itself", Step::JumpTo, 5, {20, 5, 3}, 5, 3, ""},
        {"jump past the end", Step::JumpTo, 21, {20, 5, 3}, 5, 3, ""},
        {"click another row", Step::ClickRow, 6, {20, 5, 3}, 8, 6, "p3:5 h6:8"},
        {"click the last entry", Step::ClickRow, 10, {12, 11, 9}, 12, 10, "p9:11 h10:12"},
        {"click the highlighted row", Step::ClickRow, 3, {20, 5, 3}, 5, 3, ""},
        {"click below the last", Step::ClickRow, 6, {5, 1, 1}, 1, 1, ""},
    };
    for (const StepCase& c : cases) {
        drawn.clear();
        TenRowView view = c.before;
        RunStep(c.step, view, c.k);
        std::string joined;
        for (const std::string& d : drawn)
            joined += (joined.empty() ? "" : " ") + d;
        EXPECT_EQ(view.currentItem, c.current) << c.name;
        EXPECT_EQ(view.viewRow, c.row) << c.name;
        EXPECT_EQ(view.count, c.before.count) << c.name;
        EXPECT_EQ(joined, c.drawn) << c.name;
    }
}

TEST_F(TenRowViewTest, NoStepTouchesAnEmptyView) {
    for (Step step : {Step::LineDown, Step::LineUp, Step::GoFirst, Step::GoLast, Step::PageDown,
                      Step::PageUp, Step::JumpTo, Step::ClickRow}) {
        drawn.clear();
        TenRowView view = {0, 1, 1};
        RunStep(step, view, 1);
        EXPECT_EQ(view.currentItem, 1) << int(step);
        EXPECT_EQ(view.viewRow, 1) << int(step);
        EXPECT_TRUE(drawn.empty()) << int(step);
    }
}

TEST_F(TenRowViewTest, NearestTakesHalvesAwayFromZero) {
    EXPECT_EQ(NearestQuotient(106, 3), 35);
    EXPECT_EQ(NearestQuotient(99, 2), 50);
    EXPECT_EQ(NearestQuotient(97, 2), 49);
    EXPECT_EQ(NearestQuotient(-99, 2), -50);
    EXPECT_EQ(NearestQuotient(0, 7), 0);
    // Long lists take the products of the track past 16 bits.
    EXPECT_EQ(NearestQuotient(int64_t(699) * 110, 700), 110);
}

TEST_F(TenRowViewTest, TrackShowsAThumbOrAnEtchedLineWhereTheHighlightLies) {
    const int x = 300, y = 100;
    // Three entries: a thumb of nearest(106 / 3) = 35 rows, the second one
    // starting nearest(1 * 106 / 3) = 35 rows further down.
    DrawScrollTrack(x, y, kTrackLength, 3, 2);
    EXPECT_EQ(GetPixel(x + 1, y + 37), 8);  // the thumb's top row, dark
    EXPECT_EQ(GetPixel(x + 11, y + 37), 8);
    EXPECT_EQ(GetPixel(x + 12, y + 37), 7);  // its right end is the light column
    EXPECT_EQ(GetPixel(x + 2, y + 72), 15);  // its bottom row, light
    EXPECT_EQ(GetPixel(x + 5, y + 36), 7);   // the cleared track above it
    EXPECT_EQ(GetPixel(x + 5, y + 73), 7);

    // 700 entries: too many for a thumb. Entry 331 puts the etched line at
    // nearest(330 * 105 / 700) = nearest(49.5) = 50 rows past y + 2.
    DrawScrollTrack(x, y, kTrackLength, 700, 331);
    EXPECT_EQ(GetPixel(x + 1, y + 52), 8);
    EXPECT_EQ(GetPixel(x + 11, y + 52), 8);
    EXPECT_EQ(GetPixel(x + 12, y + 52), 15);
    EXPECT_EQ(GetPixel(x + 1, y + 53), 8);
    EXPECT_EQ(GetPixel(x + 2, y + 53), 15);
    EXPECT_EQ(GetPixel(x + 5, y + 51), 7);
    EXPECT_EQ(GetPixel(x + 5, y + 37), 7);  // the old thumb is cleared
    // The last of 700 reaches the bottom of the track.
    DrawScrollTrack(x, y, kTrackLength, 700, 700);
    EXPECT_EQ(GetPixel(x + 5, y + 107), 8);
    EXPECT_EQ(GetPixel(x + 5, y + 108), 15);
    EXPECT_EQ(GetPixel(x + 5, y + 52), 7);
    EXPECT_EQ(GetPixel(x + 13, y + 52), 0);  // 13 columns wide: the next stays
}
