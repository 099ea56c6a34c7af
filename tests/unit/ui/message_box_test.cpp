/*
 * Tests the message and question boxes: how text is laid out and drawn, which keys and clicks
 * close a box, and what is left on the screen afterwards. Layout tests call LayOutMessageBox and
 * DrawMessageBox directly, while the others queue a script with Events and then call a function
 * that shows the box and returns once it is answered. The fixture fills the screen with a pattern
 * before each test and compares every pixel after it, so a test that draws a box without closing
 * it must paint the pattern again itself.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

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
#include "ui/pointer.h"
#include "ui/screen.h"

using namespace std::literals;

namespace {

// The scripts here give every wait themselves.
constexpr EventPace kMoveOnly = {.afterMove = 0};

}  // namespace

// The checks in TearDown run for every test here, so each one also proves that the screen is
// restored and that no button stays pressed. They come before the base class's TearDown because
// they still read the screen and the button state.
class MessageBoxTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Pattern(0, 0, 639, 479);
        background = ScreenPixels();
    }
    // Every box puts back what it covered.
    void TearDown() override {
        EXPECT_EQ(ScreenPixels(), background);
        EXPECT_EQ(PressedButtonId(), 0);
        HeadlessTest::TearDown();
    }
    std::vector<uint8_t> background;
};

// The text needs only 41 + 2 * 17 = 75 pixels, so the minimum width of 134 applies. The height is
// 100 plus 15 for each line.
TEST_F(MessageBoxTest, OneLineMessageIsSizedAndPlacedByItsMinimumWidth) {
    ASSERT_EQ(TextWidth("Wrote"), 41);
    MessageBoxLayout box = LayOutMessageBox("Wrote", false);
    EXPECT_EQ(box.x, 254);
    EXPECT_EQ(box.y, 182);
    EXPECT_EQ(box.w, 134);
    EXPECT_EQ(box.h, 115);
    DrawMessageBox(box, "Information", "Wrote", false);
    EXPECT_EQ(GetPixel(255, 183), 0);  // the window's outline
    // The button lies at x + 22 and y + h - 50, so 254 + 22 = 276 and 182 + 115 - 50 = 247, with
    // its outline one pixel outside.
    EXPECT_EQ(GetPixel(275, 246), 0);  // OK's outline: the button at (276, 247)
    EXPECT_EQ(GetPixel(276, 247), 15);
    EXPECT_EQ(GetPixel(366, 277), 8);
    EXPECT_EQ(GetPixel(367, 278), 0);
    // The line's cell top is y + 32, left aligned at x + 17.
    std::vector<uint8_t> drawn = ScreenPixels();
    DrawText(254 + 17, 182 + 32, 0, "Wrote");
    EXPECT_EQ(ScreenPixels(), drawn);
    // DrawMessageBox alone does not save what it covers, so the pattern is restored by hand for
    // the comparison in TearDown.
    Pattern(0, 0, 639, 479);
}

TEST_F(MessageBoxTest, TwoLineQuestionHasTheQuestionMinimumAndTwoButtons) {
    MessageBoxLayout box = LayOutMessageBox("Overwrite the file?|It exists.", true);
    EXPECT_EQ(box.w, 244);
    EXPECT_EQ(box.h, 130);
    EXPECT_EQ(box.x, 199);
    EXPECT_EQ(box.y, 174);
    DrawMessageBox(box, "Question", "Overwrite the file?|It exists.", true);
    const int buttonsY = box.y + box.h - 50;
    for (int bx : {box.x + 22, box.x + 132}) {
        EXPECT_EQ(GetPixel(bx - 1, buttonsY - 1), 0) << bx;
        EXPECT_EQ(GetPixel(bx, buttonsY), 15) << bx;
        EXPECT_EQ(GetPixel(bx + 91, buttonsY + 31), 0) << bx;
    }
    Pattern(0, 0, 639, 479);
}

TEST_F(MessageBoxTest, MarkupSetsAlignmentAndColourPerLine) {
    // The sv suffix keeps the length, as a plain C string would end at the zero byte before Left.
    // The first literal is split because the C of Centred is a hex digit and would be read as part
    // of the escape.
    const std::string_view text =
        "\x01"
        "Centred|\x00Left^White|\x02Right"sv;
    std::vector<MessageLine> lines = SplitMessageLines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Centred");
    EXPECT_EQ(lines[0].align, LineAlign::Centre);
    EXPECT_EQ(lines[0].colour, 0);
    EXPECT_EQ(lines[1].text, "LeftWhite");
    EXPECT_EQ(lines[1].align, LineAlign::Left);
    // The ^ is taken out of the text and colours its whole line, even the part before it.
    EXPECT_EQ(lines[1].colour, 15);
    EXPECT_EQ(lines[2].text, "Right");
    EXPECT_EQ(lines[2].align, LineAlign::Right);
    EXPECT_EQ(lines[2].colour, 15);  // not reset between lines

    MessageBoxLayout box = LayOutMessageBox(text, false);
    EXPECT_EQ(box.textWidth, TextWidth("LeftWhite"));
    EXPECT_EQ(box.lineCount, 3);
    DrawMessageBox(box, "Error", text, false);
    std::vector<uint8_t> drawn = ScreenPixels();
    DrawText(box.x + (box.w - TextWidth("Centred")) / 2, box.y + 32, 0, "Centred");
    DrawText(box.x + 17, box.y + 47, 15, "LeftWhite");
    DrawText(box.x + box.w - TextWidth("Right") - 17, box.y + 62, 15, "Right");
    EXPECT_EQ(ScreenPixels(), drawn);
    Pattern(0, 0, 639, 479);
}

TEST_F(MessageBoxTest, KeysCloseTheMessageBoxAndExtendedKeysDoNot) {
    for (const char* key : {"Enter", "Esc", "o", "O"}) {
        // The extended keys come first and the closing key last. If one of the first two closed
        // the box, the rest of the script would be left over and the check below would fail.
        Events("await box Information\nkey Right\nwait 30\nkey End\nwait 30\nkey "s + key);
        ShowInformation("Wrote");
        EXPECT_TRUE(HeadlessEventsDone()) << key << ": closed before the last key";
    }
}

TEST_F(MessageBoxTest, KeysAnswerTheQuestion) {
    struct Case {
        const char* key;
        bool answer;
    } cases[] = {{"y", true},  {"Y", true},  {"Enter", true},
                 {"n", false}, {"N", false}, {"Esc", false}};
    for (const Case& c : cases) {
        Events("await box Question\nkey Down\nwait 30\nkey x\nwait 30\nkey "s + c.key);
        EXPECT_EQ(AskYesNo("Sure?"), c.answer) << c.key;
        EXPECT_TRUE(HeadlessEventsDone()) << c.key;
    }
}

TEST_F(MessageBoxTest, ClickIsTheReleaseOverTheButtonShownPressed) {
    const char* text = "Sure?";
    MessageBoxLayout box = LayOutMessageBox(text, true);
    // The centres of the two buttons. At the question's minimum width of 244 they begin at 122 -
    // 100 = 22 and 122 + 10 = 132, and 45 more is about half a button.
    const int yesX = box.x + box.w / 2 - 100 + 45, noX = box.x + box.w / 2 + 10 + 45;
    const int buttonY = box.y + box.h - 35;
    const std::string off = Moved(box.x + 20, box.y + 40, kMoveOnly);
    // Where a click should count, the script ends with the key for the opposite answer, so a
    // missed click gives the wrong result. In the first case no click may count, and the n key
    // gives the answer.
    struct Case {
        std::string events;
        bool answer;
        const char* what;
    } cases[] = {
        {Moved(yesX, buttonY, kMoveOnly) + "wait 20\npress\nwait 20\n" + off +
             "wait 20\nrelease\nwait 20\nkey n",
         false, "press on Yes, move off, release: no click"},
        {Moved(yesX, buttonY, kMoveOnly) + "wait 20\npress\nwait 20\n" + off + "wait 20\n" +
             Moved(yesX, buttonY, kMoveOnly) + "wait 20\nrelease\nwait 20\nkey n",
         true, "moving back with the button held presses it again"},
        {off + "wait 20\npress\nwait 20\n" + Moved(yesX, buttonY, kMoveOnly) +
             "wait 20\nrelease\nwait 20\nkey n",
         true, "press elsewhere, release over Yes: a click"},
        {Moved(noX, buttonY, kMoveOnly) + "wait 20\npress\nwait 20\nrelease\nwait 20\nkey y", false,
         "a click on No"},
    };
    for (const Case& c : cases) {
        Events("await box Question\n" + c.events);
        EXPECT_EQ(AskYesNo(text), c.answer) << c.what;
    }
    MessageBoxLayout info = LayOutMessageBox("Wrote", false);
    // No key follows here, so only the click on OK, at half the width of 134, can close the box.
    Events("await box Information\n" + Moved(info.x + 67, info.y + info.h - 35, kMoveOnly) +
           "wait 20\npress\nwait 20\nrelease");
    ShowInformation("Wrote");
    EXPECT_TRUE(HeadlessEventsDone());
}

// The three places are the OK button, the title bar, where a press starts a drag, and the body of
// the box.
TEST_F(MessageBoxTest, PointerShapeTellsWhatAClickWouldDo) {
    MessageBoxLayout box = LayOutMessageBox("Wrote", false);
    struct Case {
        int x, y;
        uint8_t shape;
    } cases[] = {
        {box.x + 67, box.y + box.h - 35, PointerFinger},
        {box.x + 40, box.y + 12, PointerMove},
        {box.x + 40, box.y + 40, PointerHand},
    };
    for (const Case& c : cases) {
        Events("await box Error\n" + Moved(c.x, c.y, kMoveOnly) + "wait 30\nkey Enter");
        ShowError("Wrote");
        EXPECT_EQ(PointerShapeLoaded(), c.shape) << c.x << "," << c.y;
    }
}

TEST_F(MessageBoxTest, DraggedBoxIsRedrawnAtTheScreenEdgeAndBothPlacesAreRestored) {
    MessageBoxLayout box = LayOutMessageBox("Wrote", false);
    const std::string shot = ::testing::TempDir() + "/moved_box.png";
    Events("await box Information\n" + Moved(box.x + 40, box.y + 12, kMoveOnly) +
           "wait 20\npress\nwait 20\n" + Moved(700, 40, kMoveOnly) +
           "wait 20\nrelease\nwait 20\nshot " + shot + "\nkey Enter");
    ShowInformation("Wrote");
    EXPECT_TRUE(HeadlessEventsDone());

    std::vector<uint32_t> seen = ReadShot(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    uint32_t colours[16];
    CurrentColours(colours);
    auto at = [&](int x, int y) { return seen[y * 640 + x] | 0xFF000000u; };
    // The pointer is sent past the right edge, and the box has to stop with its right side at 638,
    // so x is 638 - 134 = 504.
    const int x = 638 - box.w, y = 40;
    EXPECT_EQ(at(x + 1, y + 60), colours[0]);  // the outline at the new place
    EXPECT_EQ(at(x + box.w - 1, y + 60), colours[0]);
    EXPECT_EQ(at(x + box.w - 7, y + 12), colours[3]);  // title bar
    // The first column right of the outline must still show the pattern. The background holds
    // colour numbers, which are turned into the 32-bit colours of the shot.
    EXPECT_EQ(at(x + box.w, y + 60), colours[background[(y + 60) * 640 + x + box.w]]);
    for (int py = box.y; py <= box.y + box.h; py += 7)  // the old place shows the pattern again
        for (int px = box.x; px < x; px += 5)
            ASSERT_EQ(at(px, py), colours[background[py * 640 + px]]);
}

TEST_F(MessageBoxTest, BoxIsNotShownWithoutMemoryForItsArea) {
    MessageBoxLayout box = LayOutMessageBox("Wrote", false);
    // One byte less than the area under the box needs. The question box is wider and needs more
    // still, so neither can be shown, and the question then counts as answered with no.
    HeapSetBudget(AreaSize(box.x, box.y, box.x + box.w, box.y + box.h) - 1);
    Events("");
    ShowError("Wrote");
    EXPECT_FALSE(AskYesNo("Sure?"));
    HeapSetBudget(kDefaultHeapBudget);
}

TEST_F(MessageBoxTest, TraceTellsTheBoxAndTheAnswer) {
    const std::string path = ::testing::TempDir() + "/message_box_trace.txt";
    std::remove(path.c_str());
    // The variable has to be set before TraceStartup, and TraceShutdown has to come before the
    // file is read. It is unset afterwards so that it does not reach later tests.
    setenv("HALVANE_TRACE", path.c_str(), 1);
    TraceStartup();
    Events("await box Question\nkey y");
    EXPECT_TRUE(AskQuestion("Question", "Go\x01on|now"));
    TraceShutdown();
    unsetenv("HALVANE_TRACE");
    std::ifstream in(path);
    std::stringstream lines;
    lines << in.rdbuf();
    // The control byte appears in the trace as the four characters \x01, while the line separator
    // | is written as it is, so each box stays on one line.
    EXPECT_EQ(lines.str(), "window: Question\nbox Question: Go\\x01on|now\nanswer: yes\n");
}
