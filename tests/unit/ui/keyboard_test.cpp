/*
 * Feeds scripted or direct key input and checks the codes GetKey hands out, the Shift state that
 * goes with them and the palette with its fades. The script moves on while the code under test
 * looks for keys or waits, so a state change shows only after such a call. Keys without a
 * character take two reads, and the tests follow that order strictly.
 */
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "headless_fixture.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "ui/palette.h"
#include "ui/timer.h"

class KeyboardTest : public HeadlessTest {};

// Left gives 0 and then 75, while Ctrl+Enter and Ctrl+Break each come in one call, as 10 and 3.
TEST_F(KeyboardTest, ExtendedKeyComesInTwoCalls) {
    Events("key Left\nkey a\nkey Ctrl+PgUp\nkey Alt+S\nkey Ctrl+Enter\nkey Ctrl+Break\n");
    EXPECT_EQ(GetKey(), 0);
    EXPECT_TRUE(KeyAvailable());
    EXPECT_EQ(GetKey(), 75);
    EXPECT_EQ(GetKey(), 'a');
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 132);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 31);
    EXPECT_EQ(GetKey(), 10);
    EXPECT_EQ(GetKey(), 3);
    EXPECT_FALSE(KeyAvailable());
}

TEST_F(KeyboardTest, PendingScanCodeCountsAsAvailable) {
    // With F1 as the only key, nothing but the half-read key can make KeyAvailable true. A caller
    // that stopped after the 0 would later take 59 for a semicolon.
    Events("key F1\n");
    EXPECT_EQ(GetKey(), 0);
    EXPECT_TRUE(KeyAvailable());
    EXPECT_TRUE(KeyAvailable());  // looking does not consume
    EXPECT_EQ(GetKey(), 59);
}

TEST_F(KeyboardTest, ShiftActiveIsShiftExclusiveOrCaps) {
    Events("shift on\nwait 5\ncaps on\nwait 5\nshift off\n");
    // Lets the script's first line take effect. The waits below then bring Caps Lock on and after
    // that Shift off: true, false, true.
    KeyAvailable();
    EXPECT_TRUE(ShiftActive());
    WaitMs(5);
    EXPECT_FALSE(ShiftActive());
    WaitMs(5);
    EXPECT_TRUE(ShiftActive());
}

TEST_F(KeyboardTest, TypedTextIsConvertedToTheCharacterSet) {
    // The Polish letters come as the Alt keys that type them, the others
    // as their code page characters.
    Events("type Zażółć ü\n");
    // Each 0 and the scan code after it form one letter: 44 is Alt+Z for ż, 24 Alt+O for ó, 38
    // Alt+L for ł and 46 Alt+C for ć.
    const uint8_t expected[] = {'Z', 'a', 0, 44, 0, 24, 0, 38, 0, 46, ' ', 0x81};
    for (uint8_t code : expected)
        EXPECT_EQ(GetKey(), code);
}

TEST_F(KeyboardTest, PolishLettersTypedOnTheHostComeAsTheirAltKeyInTheirOwnCase) {
    struct Case {
        uint32_t codePoint;
        uint8_t scan;  // 0: a character key
        uint8_t character;
        bool capital;
    } cases[] = {
        {0x0105, 30, 0, false},    // ą: Alt+A
        {0x0104, 30, 0, true},     // Ą: Alt+A with Shift
        {0x017A, 45, 0, false},    // ź: Alt+X
        {0x017B, 44, 0, true},     // Ż: Alt+Z
        {0x00F3, 24, 0, false},    // ó: Alt+O
        {0x00FC, 0, 0x81, false},  // ü: a plain character of the code page
    };
    // The keyboard's own Shift and Caps Lock do not change the letter's case.
    Events("caps on\n");
    // Caps Lock has to be on before the first letter is fed.
    KeyAvailable();
    for (const Case& c : cases) {
        FeedTypedCharacter(c.codePoint);
        FeedTypedCharacter(0x20AC);  // a character the code page lacks is dropped
        FeedTypedCharacter(0x1F);    // and so is a control character
        if (c.scan != 0) {
            EXPECT_EQ(GetKey(), 0) << c.codePoint;
            EXPECT_EQ(GetKey(), c.scan) << c.codePoint;
            // Asked after the scan code is read, since the letter brings its own case: ą gives
            // false here although Caps Lock is on.
            EXPECT_EQ(ShiftActive(), c.capital) << c.codePoint;
        } else {
            EXPECT_EQ(GetKey(), c.character) << c.codePoint;
            EXPECT_TRUE(ShiftActive()) << c.codePoint;  // Caps Lock again
        }
        // Shows that the two dropped characters left nothing in the queue.
        EXPECT_FALSE(KeyAvailable()) << c.codePoint;
    }
}

TEST_F(KeyboardTest, FadesRestoreTheExactPalette) {
    PaletteEntry before[64];
    for (int i = 0; i < 64; ++i)
        before[i] = GetPaletteEntry(i);
    FadeOut(0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(GetPaletteEntry(i).red + GetPaletteEntry(i).blue, 0);
    FadeIn(0);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(GetPaletteEntry(i).red, before[i].red);
        EXPECT_EQ(GetPaletteEntry(i).green, before[i].green);
        EXPECT_EQ(GetPaletteEntry(i).blue, before[i].blue);
    }
    // The division rounds down: 42 * 31 / 63 is 20.67 and gives 20.
    SetFadeLevel(31);
    EXPECT_EQ(GetPaletteEntry(63).red, 31);    // 63 * 31 / 63
    EXPECT_EQ(GetPaletteEntry(7).red, 20);     // 42 * 31 / 63
    EXPECT_EQ(GetPaletteEntry(20).green, 10);  // 21 * 31 / 63
}

TEST_F(KeyboardTest, DefaultPaletteMapsTheSixteenColours) {
    // Colour 6 uses entry 20, and colours 8 to 15 use entries 56 to 63.
    const int entries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(PaletteIndexOfColour(c), entries[c]);
    PaletteEntry brown = GetPaletteEntry(20);
    EXPECT_EQ(brown.red, 42);
    EXPECT_EQ(brown.green, 21);
    EXPECT_EQ(brown.blue, 0);
    EXPECT_EQ(GetPaletteEntry(56).red, 21);
}

TEST_F(KeyboardTest, LongTypedTextLosesNoKey) {
    std::string text(150, 'x');
    // The different last letter exposes a loss: with one x missing, the z would turn up inside the
    // loop.
    text[149] = 'z';
    Events("type " + text + "\n");
    for (int i = 0; i < 149; ++i)
        ASSERT_EQ(GetKey(), 'x') << i;
    EXPECT_EQ(GetKey(), 'z');
}
