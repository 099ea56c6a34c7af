/*
 * Runs the converter window against scripted input on a headless screen and checks what it traces,
 * what it draws and which number base it leaves behind. A test hands its events to RunConverter,
 * which queues them, opens the window and returns the lines that Record collected meanwhile.
 * Drawing tests take a screenshot during the run, then repaint the expected piece on the live
 * screen after the window has closed and compare the two pixel by pixel. The fixture compares the
 * whole screen with its background pattern at the end, so a test that paints must draw the pattern
 * again. The ConverterDigits tests call the digit functions directly and open no window.
 */
#include "ui/converter_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events.h"
#include "headless_fixture.h"
#include "platform/backend.h"
#include "platform/trace.h"
#include "shot_reader.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/screen.h"
#include "values/converter_digits.h"

using namespace std::literals;

namespace {

// One list shared by Record, the fixture and the tests. It outlives a single test, so SetUp and
// RunConverter clear it.
std::vector<std::string>& Traced() {
    static std::vector<std::string> lines;
    return lines;
}
// The observer that was installed before Record. Lines must still reach it, because the "await"
// events of a script wait for trace lines.
TraceObserver headlessObserver = nullptr;
// Stores a copy of the line, since the view need not stay valid after the call, and then passes
// the line on.
void Record(std::string_view line) {
    Traced().emplace_back(line);
    if (headlessObserver) headlessObserver(line);
}

// The window's corner on the 640 x 480 screen.
constexpr int X = 147, Y = 175;

// Moves, presses and releases leave 20 ms each.
constexpr EventPace kPace = {.afterMove = 20, .hold = 20, .afterClick = 20};

// A screenshot read back as colour numbers.
struct Shot {
    // Row by row, 640 to a row: the pixel at (2, 1) is element 642.
    std::vector<uint8_t> colours;
    int at(int x, int y) const { return colours[size_t(y) * 640 + size_t(x)]; }
};
// Turns RGB pixels back into numbers 0 to 15 with the palette in force at the time of this call,
// not one stored with the picture.
Shot ReadColourShot(const std::string& path) {
    std::vector<uint32_t> rgb = ReadShot(path);
    uint32_t palette[16];
    CurrentColours(palette);
    Shot shot;
    for (uint32_t p : rgb) {
        int found = -1;
        // The search does not stop at a match, so if two palette entries hold the same RGB value
        // the higher number wins. The top byte of an entry is masked off before comparing.
        for (int c = 0; c < 16; ++c)
            if ((palette[c] & 0xFFFFFF) == p) found = c;
        // 255 stands for a colour outside the palette. It equals none of the 16 numbers, so such a
        // pixel cannot pass for an expected colour.
        shot.colours.push_back(uint8_t(found < 0 ? 255 : found));
    }
    return shot;
}

}  // namespace

class ConverterTest : public HeadlessTest {
  protected:
    // The order matters: the previous observer is read before it is replaced, and the pattern is
    // drawn before the background is captured.
    void SetUp() override {
        HeadlessTest::SetUp();
        // The chosen base outlives the window, so without this a test would start in the base an
        // earlier one left.
        ResetConverter();
        Traced().clear();
        // Read before Record is installed; afterwards this would return Record itself, which would
        // then call itself without end.
        headlessObserver = TraceCurrentObserver();
        TraceSetObserver(Record);
        Pattern(0, 0, 639, 479);
        background = ScreenPixels();
    }
    // The window puts back what it covered.
    void TearDown() override {
        // Compares the whole screen, so it also catches test drawing that was not covered by a new
        // Pattern call.
        EXPECT_EQ(ScreenPixels(), background);
        EXPECT_EQ(PressedButtonId(), 0);
        TraceSetObserver(headlessObserver);
        ResetConverter();
        HeadlessTest::TearDown();
    }
    // Opens the converter with value, plays events after it is ready and
    // returns the trace lines the run wrote.
    static std::vector<std::string> RunConverter(int32_t value, const std::string& events) {
        // Dropping earlier lines lets a test compare the result with the lines of this run alone.
        Traced().clear();
        // The script is queued first because OpenConverter returns only once the window has
        // closed. The events must therefore include something that closes it.
        Events("await converter\n" + events);
        OpenConverter(value);
        // Events left over mean that the window closed earlier than the script expected.
        EXPECT_TRUE(HeadlessEventsDone()) << events;
        return Traced();
    }
    // The answer is the last line a run writes. With no lines at all the result is empty, which
    // fails the comparison instead of calling back() on an empty vector.
    static std::string Answer(int32_t value, const std::string& events) {
        std::vector<std::string> lines = RunConverter(value, events);
        return lines.empty() ? "" : lines.back();
    }
    // The screen as it was before the window opened, indexed like a shot: y * 640 + x.
    std::vector<uint8_t> background;
};

TEST(ConverterDigits, TextsInEachBase) {
    struct Case {
        int base;
        int64_t value;
        const char* text;
        const char* grouped;
    } cases[] = {
        {10, 0, "0", "0"},
        {10, 1234567, "1234567", "1 234 567"},
        {10, 123456, "123456", "123 456"},
        {16, 0x12345, "12345", "1 2345"},
        {16, 4294967295, "FFFFFFFF", "FFFF FFFF"},
        {2, 4294967295, "11111111111111111111111111111111", "11111111 11111111 11111111 11111111"},
        {2, 5, "101", "101"},
        {8, 4096, "10000", "1 0000"},
    };
    // Each text is converted both ways and then grouped from the right: 1234567 in threes gives 1
    // 234 567, while 12345 in base 16 goes in fours and gives 1 2345.
    for (const Case& c : cases) {
        EXPECT_EQ(ValueToText(c.base, c.value), c.text) << c.base << " " << c.value;
        EXPECT_EQ(TextToValue(c.base, c.text), c.value) << c.text;
        EXPECT_EQ(GroupDigits(c.text, DigitGroupSize(c.base)), c.grouped) << c.text;
    }
    EXPECT_EQ(TextToValue(36, "Z"), 35);
    // 'f' is 102 and '0' is 48, so the last digit counts 54 and the sum is 70, not the 31 that 1F
    // gives. Typing in the window avoids this by upper-casing first.
    EXPECT_EQ(TextToValue(16, "1f"), 16 + ('f' - '0'));  // small letters count by their code
    const std::string highest = {HighestDigit(2), HighestDigit(8), HighestDigit(10),
                                 HighestDigit(16)};
    EXPECT_EQ(highest, "179F");
}

// An odd number of digits is first filled up with a zero on the left: 12345 is read as 01 23 45
// and becomes 452301. Zeros that reach the front stay, as in 0012, but 00 shrinks to a single 0.
TEST(ConverterDigits, SwapReversesTheSignificantBytes) {
    struct Case {
        const char* text;
        const char* swapped;
    } cases[] = {
        {"1234", "3412"}, {"12345", "452301"}, {"1200", "0012"},         {"12", "12"},
        {"0", "0"},       {"00", "0"},         {"FFFFFFFF", "FFFFFFFF"}, {"123", "2301"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwapByteText(c.text), c.swapped) << c.text;
}

// INT32_MIN is the case to keep: its magnitude 2147483648 does not fit in an int32_t, so negating
// it in that type would overflow.
TEST_F(ConverterTest, OpensWithTheMagnitudeAndEveryWayOutCloses) {
    struct Case {
        int32_t value;
        const char* key;
        const char* shown;
        const char* answer;
    } cases[] = {
        {-5, "Esc", "converter: Dec 5", "answer: 5"},
        {INT32_MIN, "Enter", "converter: Dec 2 147 483 648", "answer: 2147483648"},
        {1234567, "R", "converter: Dec 1 234 567", "answer: 1234567"},
        {0, "r", "converter: Dec 0", "answer: 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunConverter(c.value, "key "s + c.key),
                  (std::vector<std::string>{"window: Converter", c.shown, c.answer}))
            << c.key;
}

TEST_F(ConverterTest, KeysTypeSwitchSwapAndClear) {
    // 32 ones make 4294967295, the largest value the converter accepts; one more digit goes over
    // it and the value becomes 0.
    const std::string ones32 = "type " + std::string(32, '1') + "\n";
    struct Case {
        int32_t value;
        std::string events;
        const char* answer;
        const char* what;
    } cases[] = {
        {0, "key Alt+B\n" + ones32, "answer: 4294967295", "32 ones in base 2"},
        {0, "key Alt+B\n" + ones32 + "key 1\n", "answer: 0", "a 33rd one is too big"},
        {0, "key Alt+H\ntype FFFFFFFF\n", "answer: 4294967295", "eight F in base 16"},
        {0, "key Alt+H\ntype ffffffff0\n", "answer: 0", "nine hex digits are too big"},
        {0, "key Alt+H\ntype 1a\n", "answer: 26", "small letters are upper-cased"},
        {5, "key Alt+B\ntype 2\n", "answer: 5", "2 is no binary digit"},
        {5, "type A\n", "answer: 5", "A is no decimal digit"},
        {5, "key Alt+O\ntype 89\n", "answer: 5", "8 and 9 are no octal digits"},
        {0, "key Alt+O\ntype 017\n", "answer: 15", "typing onto 0 replaces it"},
        {1, "key Alt+D\ntype 2\n", "answer: 12", "digits are added at the right"},
        {0x1234, "key s\n", "answer: 13330", "swap of 1234h is 3412h"},
        {0x12345, "key S\n", "answer: 4530945", "swap of 12345h is 452301h"},
        {0x1200, "key s\n", "answer: 18", "swap of 1200h is 12h"},
        {0x12, "key s\n", "answer: 18", "swap of 12h is 12h"},
        {0, "key s\n", "answer: 0", "swap of 0 is 0"},
        {7, "key Backspace\n", "answer: 0", "backspace on one digit"},
        {0, "key Backspace\ntype 4\n", "answer: 4", "backspace on 0 does nothing"},
        {123, "key Backspace\n", "answer: 12", "backspace drops the last digit"},
        {0x1AB, "key Alt+H\nkey Backspace\n", "answer: 26", "backspace in base 16"},
        {99, "key t\n", "answer: 0", "reset"},
        {99, "key Left\nkey Alt+S\nkey Alt+T\nkey Alt+R\n", "answer: 99",
         "other extended keys do nothing"},
    };
    // The base carries over from case to case, since nothing resets it here. The Alt+D case leaves
    // base 10, and backspace turning 123 into 12 relies on that, so take care when reordering or
    // inserting cases.
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.value, c.events + "key Esc"), c.answer) << c.what;
}

TEST_F(ConverterTest, ANumberTooBigIsShownForTwoSecondsThenZero) {
    const std::string shot = ::testing::TempDir() + "/converter_too_big.png";
    // The two shots lie on either side of the two seconds: one about 1900 ms after the warning is
    // traced, the other about 200 ms later.
    std::vector<std::string> lines =
        RunConverter(0, "key Alt+H\ntype FFFFFFFF1\nawait to big\nwait 1900\nshot " + shot +
                            "\nwait 200\nshot " + shot + ".after.png\nkey Esc");
    // The warning is matched letter for letter, here and by the await in the script, so a change
    // to its wording must be made in both.
    EXPECT_EQ(lines, (std::vector<std::string>{"window: Converter", "converter: Dec 0",
                                               "converter: Variable is to big!", "answer: 0"}));
    // The warning ends at x + 345 like the digits; two seconds later a 0.
    Shot during = ReadColourShot(shot), after = ReadColourShot(shot + ".after.png");
    // The window is closed by now, so the live screen is free to draw on. The box is 335 wide and
    // ends at X + 349, the last column the loops compare.
    FillBox(X + 15, Y + 35, 335, 20, 0);
    DrawText(X + 345 - TextWidth("Variable is to big!"), Y + 35, 15, "Variable is to big!");
    for (int y = Y + 35; y < Y + 55; ++y)
        for (int x = X + 15; x < X + 350; ++x)
            ASSERT_EQ(during.at(x, y), GetPixel(x, y)) << x << "," << y;
    // Cleared again, or the 0 would be drawn on top of the warning.
    FillBox(X + 15, Y + 35, 335, 20, 0);
    DrawText(X + 345 - TextWidth("0"), Y + 35, 15, "0");
    for (int y = Y + 35; y < Y + 55; ++y)
        for (int x = X + 15; x < X + 350; ++x)
            ASSERT_EQ(after.at(x, y), GetPixel(x, y)) << x << "," << y;
    // Puts the pattern back for the comparison in TearDown.
    Pattern(0, 0, 639, 479);
}

// Element 1 is the line written when the window is ready, before the script's keys are played. It
// therefore shows the base the previous run chose: the run that presses Alt+H still reports Dec,
// and the next one Hex.
TEST_F(ConverterTest, TheBaseStaysForTheNextOpeningAndStartsDecimal) {
    EXPECT_EQ(ConverterBase(), 10);
    EXPECT_EQ(RunConverter(255, "key Alt+H\nkey Esc")[1], "converter: Dec 255");
    EXPECT_EQ(ConverterBase(), 16);
    EXPECT_EQ(RunConverter(255, "key Alt+B\nkey Esc")[1], "converter: Hex FF");
    EXPECT_EQ(RunConverter(255, "key Esc")[1], "converter: Bin 11111111");
    EXPECT_EQ(RunConverter(8, "key Esc")[1], "converter: Bin 1000");
}

TEST_F(ConverterTest, AClickOnTheCaptionStripChoosesItsBase) {
    struct Case {
        int dx, dy;
        uint8_t base;
    } cases[] = {
        {21, 70, 2},
        {74, 66, 2},
        {75, 79, 8},
        {129, 70, 8},
        {130, 70, 10},
        {184, 70, 10},
        {185, 70, 16},
        {239, 70, 16},
        {240, 70, 10},  // the strip ends before x +
                        // 240
        {100, 80, 10},  // and before y + 80
        {20, 70, 10},   // and starts after x + 20
    };
    // The strip divides into Bin from 21 to 74, Oct from 75 to 129, Dec from 130 to 184 and Hex
    // from 185 to 239, so the cases sit on both sides of each border.
    for (const Case& c : cases) {
        // Starts each case in base 10, which is also what a click outside the strip must leave.
        ResetConverter();
        Answer(7, Click(X + c.dx, Y + c.dy, kPace) + "key Esc");
        EXPECT_EQ(ConverterBase(), c.base) << c.dx << "," << c.dy;
    }
}

TEST_F(ConverterTest, ButtonsClickOnTheReleaseOverThemselves) {
    // The middles of the three small buttons. Each is 60 wide and 20 high, starting at X + 20, X +
    // 100 and X + 180 in row Y + 90.
    const int swapX = X + 50, resetX = X + 130, backX = X + 210, rowY = Y + 100;
    auto press = [](int x, int y) { return Pressed(x, y, kPace); };
    auto release = [](int x, int y) { return Released(x, y, kPace); };
    struct Case {
        int32_t value;
        std::string events;
        const char* answer;
        const char* what;
    } cases[] = {
        {99, Click(resetX, rowY, kPace), "answer: 0", "a click on Reset"},
        {99, press(resetX, rowY) + release(X + 130, Y + 40), "answer: 99",
         "released off Reset: no click"},
        {99, press(resetX, rowY) + release(X + 90, rowY) + Click(X + 90, rowY, kPace), "answer: 99",
         "the gap between two buttons is no button"},
        {0x1234, press(X + 40, Y + 40) + release(swapX, rowY), "answer: 13330",
         "pressed elsewhere, released over Swap"},
        {123, Click(backX, rowY, kPace), "answer: 12", "a click on the backspace button"},
        {99, press(resetX, rowY) + release(backX, rowY), "answer: 9",
         "a held press slides from Reset onto the button it reaches"},
        {99,
         Click(X + 100, Y + 100, kPace) + Click(X + 160, Y + 100, kPace) +
             Click(X + 130, Y + 90, kPace) + Click(X + 130, Y + 110, kPace),
         "answer: 99", "the button's edges are not part of it"},
        {99, Click(X + 159, Y + 109, kPace), "answer: 0",
         "its inside reaches one pixel short of them"},
    };
    // What counts is where the mouse button is released, not where it went down: 99 pressed on
    // Reset but released over backspace loses one digit and gives 9. The edges are exclusive, so X
    // + 160 misses Reset and X + 159 hits it.
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.value, c.events + "key Esc"), c.answer) << c.what;
    // The Return button closes the window by itself.
    EXPECT_EQ(Answer(42, Click(X + 305, Y + 95, kPace)), "answer: 42");
}

TEST_F(ConverterTest, LayoutMatchesItsPlaces) {
    const std::string shot = ::testing::TempDir() + "/converter_layout.png";
    // The pointer is parked at 600, 450, outside the window, so that it covers none of the pixels
    // compared.
    RunConverter(1234567, "move 600 450\nwait 20\nshot " + shot + "\nkey Esc");
    Shot s = ReadColourShot(shot);
    struct Pixel {
        // A colour of -1 means the pixel must still show the background pattern.
        int x, y, colour;
        const char* what;
    } pixels[] = {
        {X, Y + 60, -1, "column x keeps the background"},
        {X + 1, Y + 60, 0, "window outline, left"},
        {X + 364, Y + 60, 0, "window outline, right"},
        {X + 100, Y + 129, 0, "window outline, bottom"},
        {X + 100, Y + 130, -1, "row y + 130 keeps the background"},
        {X + 200, Y + 12, 3, "title bar"},
        {X + 10, Y + 30, 8, "display frame, dark top-left"},
        {X + 355, Y + 60, 15, "display frame, light bottom-right"},
        {X + 12, Y + 40, 7, "between frame and box"},
        {X + 15, Y + 35, 0, "display box, first pixel"},
        {X + 349, Y + 54, 0, "display box, last pixel"},
        {X + 350, Y + 54, 7, "display box ends"},
        {X + 10, Y + 65, 8, "base group frame, dark"},
        {X + 250, Y + 120, 15, "base group frame, light"},
        {X + 19, Y + 89, 0, "Swap outline"},
        {X + 81, Y + 111, 0, "Swap outline, far corner"},
        {X + 20, Y + 90, 15, "Swap panel raised"},
        {X + 99, Y + 89, 0, "Reset outline"},
        {X + 179, Y + 89, 0, "backspace outline"},
        {X + 241, Y + 111, 0, "backspace outline, far corner"},
        {X + 259, Y + 79, 0, "Return outline"},
        {X + 351, Y + 111, 0, "Return outline, far corner"},
        {X + 135 + 4, Y + 65 + 8, 15, "Dec chosen: its circle filled"},
        {X + 20 + 4, Y + 65 + 8, 7, "Bin not chosen"},
        {X + 195 + 4, Y + 65 + 8, 7, "Hex not chosen"},
    };
    for (const Pixel& p : pixels) {
        int want = p.colour < 0 ? background[size_t(p.y) * 640 + size_t(p.x)] : p.colour;
        EXPECT_EQ(s.at(p.x, p.y), want) << p.what;
    }
    // Texts, drawn again here on their own background where they belong:
    // the digits end at x + 345, captions are shadowed, small-button
    // captions are centred with the "&" counted, Return is a push button.
    struct Area {
        // Both corners belong to the area, hence the + 1 in its width and height below.
        int x1, y1, x2, y2, colour;
    };
    // Paints the ground colour, draws the expected text and compares the area with the shot. A
    // failed ASSERT_EQ leaves just this lambda, so the areas after it are still checked.
    auto same = [&](Area a, auto draw) {
        FillBox(a.x1, a.y1, a.x2 - a.x1 + 1, a.y2 - a.y1 + 1, a.colour);
        draw();
        for (int y = a.y1; y <= a.y2; ++y)
            for (int x = a.x1; x <= a.x2; ++x)
                ASSERT_EQ(s.at(x, y), GetPixel(x, y)) << x << "," << y;
    };
    same({X + 15, Y + 35, X + 349, Y + 54, 0},
         [] { DrawText(X + 345 - TextWidth("1 234 567"), Y + 35, 15, "1 234 567"); });
    same({X + 70, Y + 66, X + 130, Y + 82, 7},
         [] { DrawShadowText(X + 75, Y + 65, 15, 8, "\xB7 Oct"); });
    // The chosen base gets a second character drawn over the first at the same place; the other
    // bases have the first one alone.
    same({X + 130, Y + 66, X + 190, Y + 82, 7}, [] {
        DrawShadowText(X + 135, Y + 65, 15, 8, "\xB7 Dec");
        DrawShadowText(X + 135, Y + 65, 15, 8, "\xB8");
    });
    // The area stays one pixel inside the button, so its bevel is not compared here.
    same({X + 21, Y + 91, X + 79, Y + 109, 7},
         [] { DrawHotkeyText(X + 20 + 6, Y + 90, 0, " &Swap"); });
    same({X + 101, Y + 91, X + 159, Y + 109, 7},
         [] { DrawHotkeyText(X + 100 + 2, Y + 90, 0, " Rese&t"); });
    same({X + 181, Y + 91, X + 239, Y + 109, 7}, [] { DrawText(X + 180 + 23, Y + 90, 0, "\xB9"); });
    // This area starts one pixel outside the button's corner at X + 260, Y + 80, so the outline is
    // compared too.
    same({X + 259, Y + 79, X + 351, Y + 111, 7},
         [] { DrawButton(X + 260, Y + 80, 90, "\x84 &Return"); });
    Pattern(0, 0, 639, 479);
}

TEST_F(ConverterTest, APressedSmallButtonSinksAndItsCaptionMoves) {
    const std::string shot = ::testing::TempDir() + "/converter_pressed.png";
    // Presses Reset, leaves it and comes back with the mouse button still held, so the shot shows
    // a button that has sunk again. The release then happens away from it.
    RunConverter(3, Pressed(X + 130, Y + 100, kPace) + Moved(600, 450, kPace) +
                        Moved(X + 130, Y + 100, kPace) + "shot " + shot + "\n" +
                        Released(600, 450, kPace) + "key Esc");
    Shot s = ReadColourShot(shot);
    EXPECT_EQ(s.at(X + 100, Y + 90), 8);  // sunken: dark top-left
    EXPECT_EQ(s.at(X + 160, Y + 110), 15);
    EXPECT_EQ(s.at(X + 99, Y + 89), 0);
    EXPECT_EQ(s.at(X + 20, Y + 90), 15);  // Swap stays raised
    SunkenPanel(X + 100, Y + 90, 60, 20, 7);
    // One pixel further right and down than the raised caption, which starts at X + 100 + 2, Y +
    // 90.
    DrawHotkeyText(X + 100 + 3, Y + 91, 0, " Rese&t");
    for (int y = Y + 91; y < Y + 110; ++y)
        for (int x = X + 101; x < X + 160; ++x) {
            // The pointer rests at X + 130, Y + 100 and is part of the shot but not of the redrawn
            // button, so the block around it is left out.
            if (x >= X + 120 && x <= X + 140 && y >= Y + 95) continue;  // the pointer
            ASSERT_EQ(s.at(x, y), GetPixel(x, y)) << x << "," << y;
        }
    Pattern(0, 0, 639, 479);
}

TEST_F(ConverterTest, PointerShapeTellsWhatAClickWouldDo) {
    struct Case {
        int dx, dy;
        uint8_t shape;
    } cases[] = {
        {100, 70, PointerFinger},  // the base strip
        {50, 100, PointerFinger},  // a small button
        {300, 95, PointerFinger},  // Return
        {100, 12, PointerMove},    // the title bar
        {100, 45, PointerHand},    // the display
    };
    for (const Case& c : cases) {
        // No click is made, so the base stays as it was. The shape is read after the window has
        // closed, when the one loaded by the move is still in place.
        Answer(0, Moved(X + c.dx, Y + c.dy, {.afterMove = 30}) + "key Esc");
        EXPECT_EQ(PointerShapeLoaded(), c.shape) << c.dx << "," << c.dy;
    }
}

TEST_F(ConverterTest, DraggedByItsTitleItIsDrawnAtTheNewPlace) {
    // The window's corner goes to the point of release and does not keep its distance from the
    // point grabbed: pressed at X + 100, Y + 12 and released at X - 100, Y - 100, the corner lands
    // at 47, 75.
    const std::string shot = ::testing::TempDir() + "/converter_moved.png";
    // Dragged 100 left and 100 up; the Hex strip moves along.
    std::vector<std::string> lines = RunConverter(
        0x12345, Pressed(X + 100, Y + 12, kPace) + Released(X - 100, Y - 100, kPace) +
                     Click(X - 100 + 200, Y - 100 + 70, kPace) + "shot " + shot + "\nkey Esc");
    // The window line comes a second time when the window opens at its new place, but without a
    // new converter line. The answer stays decimal although Hex was chosen.
    EXPECT_EQ(lines, (std::vector<std::string>{"window: Converter", "converter: Dec 74 565",
                                               "window: Converter", "answer: 74565"}));
    // Shows that the click zones moved along: the click lies 200 right of the new corner, inside
    // the Hex part of the strip.
    EXPECT_EQ(ConverterBase(), 16);
    Shot s = ReadColourShot(shot);
    const int x = X - 100, y = Y - 100;
    EXPECT_EQ(s.at(x + 1, y + 60), 0);
    EXPECT_EQ(s.at(x + 200, y + 12), 3);
    EXPECT_EQ(s.at(x + 195 + 4, y + 65 + 8), 15);
    // The value 74565 is now shown in base 16, so its digits are grouped in fours.
    FillBox(x + 15, y + 35, 335, 20, 0);
    DrawText(x + 345 - TextWidth("1 2345"), y + 35, 15, "1 2345");
    for (int py = y + 35; py < y + 55; ++py)
        for (int px = x + 15; px < x + 350; ++px)
            ASSERT_EQ(s.at(px, py), GetPixel(px, py)) << px << "," << py;
    // These rows start at 275, below the moved window, which ends near 205. Steps of 3 and 5 check
    // a sample of the pixels.
    for (int py = Y + 100; py <= Y + 130; py += 3)  // the old place shows the pattern again
        for (int px = X; px <= X + 365; px += 5)
            ASSERT_EQ(s.at(px, py), background[size_t(py) * 640 + size_t(px)]) << px << "," << py;
    Pattern(0, 0, 639, 479);
}

TEST_F(ConverterTest, WithoutMemoryForItsAreaOnlyTheErrorIsShown) {
    // What is already taken from the heap before the window opens, so that the limit below does
    // not depend on earlier allocations.
    const uint32_t used = kDefaultHeapBudget - HeapTotalFree();
    // One byte less than the saved background needs, the tightest budget that must still fail.
    HeapSetBudget(used + AreaSize(X, Y, X + kConverterWidth, Y + kConverterHeight) - 1);
    Traced().clear();
    // RunConverter cannot be used here: it waits for the converter's ready line, which is not
    // written when the window fails to open. Enter closes the error box.
    Events("await box Error\nkey Enter");
    OpenConverter(5);
    // Restored before the check, so that the rest of the test and TearDown run with the normal
    // budget.
    HeapSetBudget(kDefaultHeapBudget);
    EXPECT_EQ(Traced(),
              (std::vector<std::string>{
                  "window: Error", "box Error: Not memory to initialize data!", "answer: ok"}));
}
