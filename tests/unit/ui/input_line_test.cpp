/*
 * Checks the one-line text editor both on its own, through EditLine, and inside the dialog that
 * AskText and AskTextBlank open. Tests that type or click queue their whole script with Events
 * before the call, because the call returns only when the script has ended the input. Results are
 * read from the string, from the screen, or from a screenshot the script takes while the dialog is
 * still open. Picture checks draw the expected look on the same screen, so the pixels under test
 * are captured first. Screen, input colours and heap budget are shared state, and a test that
 * changes them puts them back before it ends.
 */
#include "ui/input_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "events.h"
#include "headless_fixture.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "platform/trace.h"
#include "shot_reader.h"
#include "startup/trace_setting.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/input_dialog.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

using namespace std::literals;

namespace {

// What a field shows: each character in its 8-pixel cell and the cursor
// bar under the cell at the insertion point, drawn here from the cell
// rules on a plain grey field.
void DrawExpectedField(int cellLeft, int cellY, std::string_view text, int cursor) {
    // Cell i starts at cellLeft + 8 * i whatever the letter's own width, so each character is
    // drawn by itself instead of the text in one call.
    for (size_t i = 0; i < text.size(); ++i) {
        int x = cellLeft + int(i) * 8;
        FillBox(x, cellY + 1, 8, 15, 7);
        DrawText(x, cellY - 1, 0, text.substr(i, 1));
    }
    // The bar comes last because it sits on the bottom row of a cell: filling that cell afterwards
    // would wipe it out when the cursor stands inside the text.
    DrawText(cellLeft + cursor * 8, cellY, 0, "\xFA");
}

// A file that cannot be opened gives an empty string, so a missing trace shows up as a failed
// comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

// Gives each test a plain grey strip to edit on, painted after the base fixture's own set-up. The
// picture test repaints the same strip between its cases.
class EditLineTest : public HeadlessTest {
  protected:
    static constexpr int kX = 100, kY = 100;  // cells from x = 102, rows 101 to 115
    void SetUp() override {
        HeadlessTest::SetUp();
        FillBox(kX, kY, 300, 18, 7);
    }
};

// Runs each script through EditLine and checks three things: whether the input was accepted, what
// the string holds afterwards, and that the script was used up to its end.
TEST_F(EditLineTest, KeysEditTheText) {
    const std::string altSmall = "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE";  // ą ć ę ł ń ó ś ź ż
    const std::string altCapital = "\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD";  // Ą Ć Ę Ł Ń Ó Ś Ź Ż
    // The order matches the two strings above letter by letter. Alt+X stands for ź, since Alt+Z is
    // taken by ż.
    const std::string altKeys = Key("Alt+A") + Key("Alt+C") + Key("Alt+E") + Key("Alt+L") +
                                Key("Alt+N") + Key("Alt+O") + Key("Alt+S") + Key("Alt+X") +
                                Key("Alt+Z");
    struct Case {
        const char* what;
        std::string initial;
        // Limits the characters in the field. With a limit of 3 and \"abc\", a typed d is ignored;
        // Backspace leaves \"ab\", the next d fits and the e after it is ignored again.
        int maxLen;
        std::string events;
        bool accepted;
        // Expected text, empty after a cancel even if the field started with something. The
        // alignment case needs its s suffix: its first byte is zero, and a plain literal would end
        // there and give an empty string.
        std::string text;
    } cases[] = {
        {"typing", "", 22, KeysOf("ab c") + Key("Enter"), true, "ab c"},
        {"insert in the middle", "abc", 22, Key("Left") + Key("Left") + KeysOf("X") + Key("Enter"),
         true, "aXbc"},
        {"Home and End", "abc", 22,
         Key("Home") + KeysOf("X") + Key("End") + KeysOf("Y") + Key("Enter"), true, "XabcY"},
        {"Backspace removes left of the cursor", "abc", 22,
         Key("Left") + Key("Backspace") + Key("Enter"), true, "ac"},
        {"Delete removes right of the cursor", "abc", 22,
         Key("Left") + Key("Left") + Key("Delete") + Key("Enter"), true, "ac"},
        {"Delete at the end, Backspace and Left at the start", "abc", 22,
         Key("Delete") + Key("Home") + Key("Backspace") + Key("Left") + Key("Enter"), true, "abc"},
        {"Right stops at the end", "abc", 22,
         Key("Home") + Key("Right") + Key("Right") + Key("Right") + Key("Right") + KeysOf("Z") +
             Key("Enter"),
         true, "abcZ"},
        {"Ctrl signs", "", 22, Key("Ctrl+C") + Key("Ctrl+R") + Key("Ctrl+T") + Key("Enter"), true,
         "\x80\x81\x82"},
        {"alignment codes", "", 22,
         Key("Ctrl+PgUp") + Key("Ctrl+Right") + Key("Ctrl+PgDn") + Key("Enter"), true,
         "\x00\x01\x02"s},
        {"Alt letters", "", 22, altKeys + Key("Enter"), true, altSmall},
        {"Alt letters with Shift", "", 22, "shift on\n" + altKeys + Key("Enter"), true, altCapital},
        {"Alt letters with Caps Lock", "", 22, "caps on\n" + altKeys + Key("Enter"), true,
         altCapital},
        {"Shift with Caps Lock gives small letters again", "", 22,
         "caps on\nshift on\n" + Key("Alt+S") + Key("Enter"), true, "\x98"},
        {"cursor keys under Shift keep the text", "abc", 22,
         "shift on\n" + Key("Left") + Key("Home") + Key("End") + Key("Delete") + Key("Enter"), true,
         "abc"},
        {"keys without meaning", "ab", 22,
         Key("Tab") + Key("Up") + Key("Down") + Key("PgUp") + Key("F1") + Key("Insert") +
             Key("Ctrl+Left") + Key("Ctrl+Backspace") + Key("Alt+B") + Key("Enter"),
         true, "ab"},
        // Typed through the host's layout, the letters keep their own case.
        {"Polish letters typed", "", 22,
         "caps on\ntype \xC5\x9Bl\xC4\x85 \xC5\xBB\xC3\x93\nwait 10\n" + Key("Enter"), true,
         "\x98l\xA5 \xBD\xE0"},
        // Every letter of the code page comes through, as its byte; one the
        // code page lacks (the euro sign) is dropped: ä é ß ô Ł € ü.
        {"code page letters typed", "", 22,
         "type \xC3\xA4\xC3\xA9\xC3\x9F\xC3\xB4\xC5\x81\xE2\x82\xAC\xC3\xBC\nwait 10\n" +
             Key("Enter"),
         true, "\x84\x82\xE1\x93\x9D\x81"},
        {"a full field ignores characters", "abc", 3, KeysOf("d") + Key("Enter"), true, "abc"},
        {"after Backspace one more fits", "abc", 3,
         KeysOf("d") + Key("Backspace") + KeysOf("de") + Key("Enter"), true, "abd"},
        {"a long initial text is cut to the field", "abcdefghijklmnopqrstuvwxy", 22,
         KeysOf("z") + Key("Enter"), true, "abcdefghijklmnopqrstuv"},
        {"keys queued together: the first counts", "", 22,
         "key a\nkey b\nkey c\nwait 10\n" + Key("Enter"), true, "a"},
        {"Esc cancels", "abc", 22, KeysOf("d") + Key("Esc"), false, ""},
        {"a left click accepts", "abc", 22, KeysOf("d") + Moved(500, 400) + "press\n", true,
         "abcd"},
        {"a right click cancels", "abc", 22, KeysOf("d") + Moved(500, 400) + "press right\n", false,
         ""},
    };
    for (const Case& c : cases) {
        // The first key comes after the start's wait for quiet input.
        Events("wait 10\n" + c.events);
        // EditLine takes the initial text and gives the answer through the same string, so each
        // case works on a copy.
        std::string text = c.initial;
        EXPECT_EQ(EditLine(kX, kY, c.maxLen, text), c.accepted) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_TRUE(HeadlessEventsDone()) << c.what;
        // Undo what a case may have left held down: the click cases end on a press without a
        // release, and the Shift and Caps Lock cases never switch those off. Otherwise the next
        // case would start with them still active.
        Events("release left\nrelease right\nshift off\ncaps off\n");
        // No input call is running here to use up the releases, so polling the keyboard works
        // through the queue until it is empty.
        while (!HeadlessEventsDone())
            KeyAvailable();
        // EditLine leaves its text on the screen, so the strip is wiped for the next case.
        FillBox(kX, kY, 300, 18, 7);
    }
}

// Compares the field left after Enter with a picture drawn from the cell rules, then checks the
// bar's pixels one by one, without relying on the drawing helper.
TEST_F(EditLineTest, CharactersSitInEightPixelCellsWithTheBarAtTheCursor) {
    struct Case {
        const char* what;
        std::string initial;
        std::string events;
        std::string shown;
        // For example, Left in \"abcd\" puts the cursor at 3, the first Backspace removes c and
        // the second b, which leaves \"ad\" with the cursor at 1.
        int cursor;  // characters before the cursor
    } cases[] = {
        {"initial text, cursor at the end", "abc", "", "abc", 3},
        {"cursor moves, characters stay", "abcd", Key("Left") + Key("Left"), "abcd", 2},
        {"typing in the middle moves the rest right", "abcd",
         Key("Left") + Key("Left") + KeysOf("XY"), "abXYcd", 4},
        {"Backspace moves the rest left and clears the last cell", "abcd",
         Key("Left") + Key("Backspace") + Key("Backspace"), "ad", 1},
        {"Delete moves the rest left", "abcd", Key("Home") + Key("Delete"), "bcd", 0},
        {"Home", "abcd", Key("Home"), "abcd", 0},
    };
    for (const Case& c : cases) {
        Events("wait 10\n" + c.events + Key("Enter"));
        std::string text = c.initial;
        ASSERT_TRUE(EditLine(kX, kY, 22, text)) << c.what;
        // Copied before the strip is wiped, because the expected picture is drawn in the same
        // place.
        std::vector<uint8_t> seen = ScreenPixels();
        FillBox(kX, kY, 300, 18, 7);
        // The first cell starts 2 pixels right of the x passed to EditLine, hence kX + 2.
        DrawExpectedField(kX + 2, kY, c.shown, c.cursor);
        std::vector<uint8_t> expected = ScreenPixels();
        // The compared area reaches 2 rows above the strip and 2 below it, so drawing that spills
        // over the top or bottom edge is caught too.
        for (int y = kY - 2; y < kY + 20; ++y)
            for (int x = kX; x < kX + 300; ++x)
                ASSERT_EQ(seen[y * 640 + x], expected[y * 640 + x])
                    << c.what << " at " << x << "," << y;
        FillBox(kX, kY, 300, 18, 7);
    }
    // The bar itself: seven pixels on the bottom row of the cell.
    Events("wait 10\n" + Key("Enter"));
    std::string text = "ab";
    EditLine(kX, kY, 22, text);
    // With \"ab\" the cursor cell starts at 102 + 16 = 118. Its first column stays background and
    // the bar takes 119 to 125, which keeps a gap between neighbouring cells.
    for (int x = kX + 2 + 16; x < kX + 2 + 24; ++x)
        EXPECT_EQ(GetPixel(x, kY + 15), x == kX + 18 ? 7 : 0) << x;
}

// The colour functions return references, so assigning to them changes the setting that EditLine
// draws with.
TEST_F(EditLineTest, UsesTheInputColoursAsTheyAre) {
    InputTextColour() = 15;
    InputBackColour() = 1;
    Events("wait 10\n" + Key("Enter"));
    std::string text = "a";
    EXPECT_TRUE(EditLine(kX, kY, 22, text));
    EXPECT_EQ(GetPixel(kX + 2, kY + 1), 1);        // the cell
    // After \"a\" the cursor cell starts 8 pixels in and its first column is clear, so 9 is the
    // first pixel of the bar.
    EXPECT_EQ(GetPixel(kX + 2 + 9, kY + 15), 15);  // the bar under cell 2
    // Put back the values that the dialog tests expect to find at their end.
    InputTextColour() = 0;
    InputBackColour() = 7;
}

// Opens dialogs over a patterned background, so that anything not restored shows up as a changed
// pixel. The checks in TearDown run after every test of this class: one that draws expectations
// must call RestoreBackground, and one that changes the input colours must reset them.
class InputDialogTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Start from no pressed button, so a non-zero id in TearDown can only come from the test
        // itself.
        PressedButtonId() = 0;
        Pattern(0, 0, 639, 479);
        background = ScreenPixels();
    }
    // The dialog puts back what it covered and leaves the colours as it found them.
    void TearDown() override {
        EXPECT_EQ(ScreenPixels(), background);
        EXPECT_EQ(PressedButtonId(), 0);
        EXPECT_EQ(InputTextColour(), 0);
        EXPECT_EQ(InputBackColour(), 7);
        HeadlessTest::TearDown();
    }
    // Where AskText puts a window of width w.
    static int DialogX(int w) { return (639 - w) / 2; }
    // The top row of the dialog, the same for every width.
    static constexpr int kDialogY = 178;
    // After a test has drawn its expectations on the screen.
    void RestoreBackground() { Pattern(0, 0, 639, 479); }
    std::vector<uint8_t> background;
};

// The cases show the rule: the largest of the hint, the title's width plus 20, and 240, but no
// more than 629. A 400-pixel title beats a hint of 340 and gives 420; a 300-pixel one needs only
// 320, so the hint stands.
TEST_F(InputDialogTest, AskTextSizesTheWindow) {
    // A title of exactly the given width, from a letter whose advance divides it.
    auto titleOf = [](int width) {
        for (char c = 'a'; c <= 'z'; ++c) {
            int advance = TextWidth(std::string(1, c));
            if (width % advance == 0) return std::string(size_t(width / advance), c);
        }
        // No letter fits the width evenly. The empty title then fails the width checks below
        // instead of quietly testing something else.
        return std::string();
    };
    ASSERT_EQ(TextWidth(titleOf(300)), 300);
    ASSERT_EQ(TextWidth(titleOf(400)), 400);
    struct Case {
        int hint;
        std::string title;
        int width;
    } cases[] = {
        {340, titleOf(300), 340}, {340, titleOf(400), 420}, {100, "Go", 240},
        {500, "", 500},           {700, "Go", 629},         {100, titleOf(620), 629},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskTextWidth(c.hint, c.title), c.width) << c.hint << " " << c.title.size();
    // Whole cells in the width less five: 340 div 8 is 42, giving 37; 240 gives 30 - 5 = 25; 629
    // gives 78 - 5 = 73.
    EXPECT_EQ(InputDialogMaxLen(340), 37);
    EXPECT_EQ(InputDialogMaxLen(240), 25);
    EXPECT_EQ(InputDialogMaxLen(629), 73);
}

// Types more characters than fit, then passes the same text as the initial one; both ways must
// keep the same leading part.
TEST_F(InputDialogTest, FieldHoldsWidthDivEightLessFiveCharacters) {
    const std::string forty = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
    struct Case {
        int width;
        size_t kept;
    } cases[] = {{340, 37}, {100, 25}};
    // The hint of 100 is raised to the least width of 240, so that case keeps 25 characters and
    // not the 7 that 100 pixels would give.
    for (const Case& c : cases) {
        Events("await input Name\n" + KeysOf(forty) + Key("Enter"));
        std::string result;
        AskTextBlank(result, c.width, "Name");
        EXPECT_EQ(result, forty.substr(0, c.kept)) << c.width;
        // An initial text is cut to the field as well.
        Events("await input Name\n" + Key("Enter"));
        AskText(result, c.width, "Name", forty);
        EXPECT_EQ(result, forty.substr(0, c.kept)) << c.width;
    }
}

// Takes a screenshot with the dialog open and checks it in two ways: single points against fixed
// colours, and whole areas against the same parts drawn again once the dialog has closed.
TEST_F(InputDialogTest, GeometryOfTheDrawnDialog) {
    const int w = 340, x = DialogX(w), y = kDialogY;
    const std::string shot = ::testing::TempDir() + "/input_dialog.png";
    // The pointer is moved to the corner first so that it does not cover the dialog in the shot.
    Events("await input Name\n" + Moved(5, 5) + "shot " + shot + "\n" + Key("Enter"));
    std::string result;
    AskText(result, w, "Name", "Hello");
    ASSERT_EQ(result, "Hello");
    std::vector<int> seen = ShotColours(shot);
    // Stops the test if the shot could not be read in full, since the lookups below index it
    // without a range check.
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int px, int py) { return seen[py * 640 + px]; };

    // Edit box: a raised frame x + 13 to x + w - 13, y + 37 to y + 57 around a
    // sunken one x + 14 to x + w - 14, y + 38 to y + 56.
    ExpectShotPoints(seen, x, y,
                     {
                         {13, 37, 15, "raised top"},
                         {w - 14, 37, 15, "raised top end"},
                         {13, 56, 15, "raised left"},
                         {14, 57, 8, "raised bottom"},
                         {w - 13, 57, 8, "raised corner"},
                         {w - 13, 38, 8, "raised right"},
                         {14, 38, 8, "sunken top"},
                         {14, 55, 8, "sunken left"},
                         {15, 56, 15, "sunken bottom"},
                         {w - 14, 39, 15, "sunken right"},
                         {15, 39, 7, "inside"},
                         {w - 15, 55, 7, "inside"},
                         {1, 1, 0, "window outline"},
                         {w - 6, 10, 3, "title bar"},
                     });

    // OK at x + w div 2 - 100 and Cancel at x + w div 2 + 10, both at y + 75.
    for (int bx : {x + w / 2 - 100, x + w / 2 + 10}) {
        EXPECT_EQ(at(bx - 1, y + 74), 0) << bx;
        EXPECT_EQ(at(bx, y + 75), 15) << bx;
        EXPECT_EQ(at(bx + 91, y + 106), 0) << bx;
    }

    // The field's inside: characters from x + 20 in 8-pixel cells, rows
    // y + 40 to y + 54, the bar under cell 6.
    FillBox(x + 15, y + 39, w - 29, 17, 7);
    // The cell rows start one below the y passed in, so y + 39 gives rows y + 40 to y + 54.
    DrawExpectedField(x + 20, y + 39, "Hello", 5);
    for (int py = y + 39; py <= y + 55; ++py)
        for (int px = x + 15; px <= x + w - 15; ++px)
            ASSERT_EQ(at(px, py), GetPixel(px, py)) << px << "," << py;
    // Five characters put the cursor cell at x + 20 + 40 = x + 60; its first column is clear, so
    // the bar runs from x + 61 to x + 67.
    for (int px = x + 61; px <= x + 67; ++px)
        EXPECT_EQ(at(px, y + 54), 0) << px;

    // Buttons and title as the frame and buttons draw them.
    DrawWindow(x, y, w, kInputDialogHeight, "Name");
    DrawButton(x + w / 2 - 100, y + 75, 90, "\x89 OK");
    DrawButton(x + w / 2 + 10, y + 75, 90, "\x8A Cancel");
    for (int py = y + 1; py < y + 37; ++py)
        for (int px = x + 1; px < x + w; ++px)
            ASSERT_EQ(at(px, py), GetPixel(px, py)) << px << "," << py;
    for (int py = y + 74; py <= y + 106; ++py)
        for (int px = x + 7; px <= x + w - 7; ++px)
            ASSERT_EQ(at(px, py), GetPixel(px, py)) << px << "," << py;
    // TearDown compares the screen with the pattern, and the expectations above were drawn over
    // it.
    RestoreBackground();
}

// The cursor cell starts at x + 20 + 200 = x + 220, so a whole bar would cover x + 221 to x + 227.
// The field's inside ends at x + 225, so five pixels are drawn and the two frame lines keep their
// colours.
TEST_F(InputDialogTest, BarAfterAFullFieldStaysOffTheFrame) {
    // At width 240 the cell after the 25th character reaches the frame.
    const int w = 240, x = DialogX(w), y = kDialogY;
    const std::string shot = ::testing::TempDir() + "/input_dialog_full.png";
    Events("await input Name\n" + Moved(5, 5) + "shot " + shot + "\n" + Key("Enter"));
    std::string result;
    AskText(result, w, "Name", std::string(25, 'i'));
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    EXPECT_EQ(seen[(y + 54) * 640 + x + w - 14], 15);  // the sunken frame's right side
    EXPECT_EQ(seen[(y + 54) * 640 + x + w - 13], 8);   // the raised frame's right side
    for (int px = x + 221; px <= x + w - 15; ++px)
        EXPECT_EQ(seen[(y + 54) * 640 + px], 0) << px;
}

// A click puts the cursor before the character whose cell was hit: (px - x - 20) div 8, so x + 39
// gives 19 div 8 = 2 and X lands after \"ab\". The typed X makes the position visible in the
// result.
TEST_F(InputDialogTest, ClickIntoTheTextMovesTheCursor) {
    const int w = 340, x = DialogX(w), y = kDialogY;
    struct Case {
        // The last four points lie just outside the clickable area, so the cursor stays at the
        // end. Column x + 20 is already outside, though the first cell starts there; rows y + 39
        // and y + 55 are the ones next to the cells.
        int px, py;
        std::string text;
    } cases[] = {
        {x + 20 + 3, y + 47, "Xabcdef"},      {x + 20 + 16 + 3, y + 47, "abXcdef"},
        {x + 20 + 40 + 3, y + 47, "abcdeXf"}, {x + 20 + 48 + 3, y + 47, "abcdefX"},
        {x + 75, y + 40, "abcdefX"},          {x + 20 + 16 + 3, y + 54, "abXcdef"},
        {x + 20, y + 47, "abcdefX"},          {x + 76, y + 47, "abcdefX"},
        {x + 20 + 19, y + 39, "abcdefX"},     {x + 20 + 19, y + 55, "abcdefX"},
    };
    for (const Case& c : cases) {
        Events("await input Name\n" + Click(c.px, c.py) + KeysOf("X") + Key("Enter"));
        std::string result;
        AskText(result, w, "Name", "abcdef");
        EXPECT_EQ(result, c.text) << c.px - x << "," << c.py - y;
    }
    // An empty field takes no clicks but keeps typing.
    Events("await input Name\n" + Click(x + 23, y + 47) + KeysOf("X") + Key("Enter"));
    std::string result;
    AskTextBlank(result, w, "Name");
    EXPECT_EQ(result, "X");
}

// Goes through the ways to close the dialog. A button counts only when the mouse is released over
// it, so the press that is dragged off OK leaves the dialog open for Esc.
TEST_F(InputDialogTest, EnterAndOkAcceptEscAndCancelGiveEmpty) {
    const int w = 340, x = DialogX(w), y = kDialogY;
    // The middle of each button: 45 is half its width of 90, and y + 90 lies 15 rows below its top
    // edge.
    const int okX = x + w / 2 - 100 + 45, cancelX = x + w / 2 + 10 + 45, buttonY = y + 90;
    struct Case {
        const char* what;
        std::string events;
        std::string result;
    } cases[] = {
        {"Enter", KeysOf("!") + Key("Enter"), "Hello!"},
        {"Esc", KeysOf("!") + Key("Esc"), ""},
        {"OK", KeysOf("!") + Click(okX, buttonY), "Hello!"},
        {"Cancel", KeysOf("!") + Click(cancelX, buttonY), ""},
        {"press on OK, release elsewhere, then Esc",
         Moved(okX, buttonY) + "press\nwait 20\n" + Moved(okX, y + 40) + "release\nwait 10\n" +
             Key("Esc"),
         ""},
        {"the letters O and C go into the field", KeysOf("OC") + Key("Enter"), "HelloOC"},
        {"a right click does nothing", RightClick(x + 40, y + 47) + Key("Enter"), "Hello"},
    };
    for (const Case& c : cases) {
        Events("await input Name\n" + c.events);
        // Filled beforehand to show that a cancelled dialog empties the string and does not just
        // leave it alone.
        std::string result = "junk";
        AskText(result, w, "Name", "Hello");
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(HeadlessEventsDone()) << c.what;
    }
}

// The finger marks places where a click acts, and reaches one cell past the text, up to x + 75.
// From x + 76 on the plain hand is back.
TEST_F(InputDialogTest, PointerShapeTellsWhatAClickWouldDo) {
    const int w = 340, x = DialogX(w), y = kDialogY;
    struct Case {
        int px, py;
        uint8_t shape;
        const char* what;
    } cases[] = {
        {x + 30, y + 47, PointerFinger, "the text"},
        {x + 75, y + 47, PointerFinger, "the cell after the text"},
        {x + 76, y + 47, PointerHand, "beyond the text"},
        {x + 40, y + 12, PointerMove, "the title bar"},
        {x + w / 2 - 55, y + 90, PointerFinger, "OK"},
        {x + 40, y + 110, PointerHand, "the body"},
    };
    for (const Case& c : cases) {
        Events("await input Name\n" + Moved(c.px, c.py) + Key("Enter"));
        std::string result;
        AskText(result, w, "Name", "abcdef");
        // Read after the dialog has closed, so this relies on the last shape staying loaded when
        // AskText returns.
        EXPECT_EQ(PointerShapeLoaded(), c.shape) << c.what;
    }
}

// Drags the dialog 100 pixels left and 150 up, types one more character and checks the text, the
// field at its new place and the uncovered background.
TEST_F(InputDialogTest, DraggedByTheTitleAndRedrawnWithItsText) {
    const int w = 340, x = DialogX(w), y = kDialogY;
    const int newX = x - 100, newY = y - 150;
    const std::string shot = ::testing::TempDir() + "/input_dialog_moved.png";
    // While the outline is dragged the mouse position is its corner.
    Events("await input Name\n" + Moved(x + 40, y + 12) + "press\nwait 20\n" + Moved(newX, newY) +
           "release\nwait 10\n" + KeysOf("!") + Moved(5, 5) + "shot " + shot + "\n" + Key("Enter"));
    std::string result;
    AskText(result, w, "Name", "Hi");
    EXPECT_EQ(result, "Hi!");
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    // The field at the new place shows the text with the typed character.
    FillBox(newX + 15, newY + 39, w - 29, 17, 7);
    // The cursor is expected after the third character: the move must keep the text and the
    // insertion point, and the typed sign follows \"Hi\".
    DrawExpectedField(newX + 20, newY + 39, "Hi!", 3);
    for (int py = newY + 39; py <= newY + 55; ++py)
        for (int px = newX + 15; px <= newX + w - 15; ++px)
            ASSERT_EQ(seen[py * 640 + px], GetPixel(px, py)) << px << "," << py;
    // The part of the old place the window left shows the background again.
    for (int py = newY + kInputDialogHeight + 1; py <= y + kInputDialogHeight; ++py)
        for (int px = x; px <= x + w; ++px)
            ASSERT_EQ(seen[py * 640 + px], background[py * 640 + px]) << px << "," << py;
    RestoreBackground();
}

// Starts from unusual colours to tell two things apart: the dialog must draw in its own 7 and 0,
// and must return the caller's 4 and 1 rather than fixed defaults.
TEST_F(InputDialogTest, SetsItsColoursWhileOpenAndGivesThemBack) {
    InputTextColour() = 4;
    InputBackColour() = 1;
    const int w = 340, x = DialogX(w), y = kDialogY;
    const std::string shot = ::testing::TempDir() + "/input_dialog_colours.png";
    Events("await input Name\n" + Moved(5, 5) + "shot " + shot + "\n" + Key("Enter"));
    std::string result;
    AskText(result, w, "Name", "ab");
    EXPECT_EQ(InputTextColour(), 4);
    EXPECT_EQ(InputBackColour(), 1);
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    EXPECT_EQ(seen[(y + 40) * 640 + x + 20], 7);  // cell background
    // Two characters put the cursor cell at x + 36, and the bar starts one pixel further on.
    EXPECT_EQ(seen[(y + 54) * 640 + x + 37], 0);  // the bar under cell 3
    // TearDown expects 0 and 7, so the test's own colours must not remain.
    InputTextColour() = 0;
    InputBackColour() = 7;
}

// With a budget one short of the size of the covered area, AskText must return an empty answer as
// if cancelled. TearDown then confirms that the screen was left untouched.
TEST_F(InputDialogTest, NotShownWithoutMemoryForItsArea) {
    const int w = 340, x = DialogX(w), y = kDialogY;
    HeapSetBudget(AreaSize(x, y, x + w, y + kInputDialogHeight) - 1);
    // The script is empty because no dialog opens that could take any input.
    Events("");
    std::string result = "junk";
    AskText(result, w, "Name", "Hello");
    EXPECT_EQ(result, "");
    // Back to the default, so that the lowered limit ends with this test.
    HeapSetBudget(kDefaultHeapBudget);
}

// Records one accepted and one cancelled dialog and compares the whole trace file. Alt+S is the
// single byte \x98 in the field but appears in the trace as the two UTF-8 bytes of ś.
TEST_F(InputDialogTest, TraceTellsTheInitialTextAndTheAnswer) {
    const std::string path = ::testing::TempDir() + "/input_dialog_trace.txt";
    // The whole file is compared, so lines left from an earlier run must not be in it.
    std::remove(path.c_str());
    // Must be set before TraceStartup, which takes the trace's path from the environment.
    setenv("HALVANE_TRACE", path.c_str(), 1);
    TraceStartup();
    Events("await input Name\n" + Key("Alt+S") + Key("Enter"));
    std::string result;
    AskText(result, 340, "Name", "Pan");
    Events("await input Size\n" + Key("Esc"));
    // The string still holds the first answer here, yet the trace must show an empty initial text:
    // AskTextBlank does not start from what the string contains.
    AskTextBlank(result, 340, "Size");
    // The trace is ended before the file is read, so that all its lines are there to compare.
    TraceShutdown();
    unsetenv("HALVANE_TRACE");
    EXPECT_EQ(ReadFile(path),
              "window: Name\ninput Name: Pan\nanswer: Pan\xC5\x9B\n"
              "window: Size\ninput Size: \nanswer: cancel\n");
}
