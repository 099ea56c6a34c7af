#include "values/number_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "values/value_types.h"

namespace {

// One text scanned as one type: the value expected, the text left behind and whether the scan
// fails. A failed scan gives 0.
struct ScanCase {
    int type;
    std::string text;
    int64_t value;
    std::string rest;
    bool error;
};

const ScanCase kScanCases[] = {
    // Unsigned types drop the sign as leading text.
    {1, "-5", 5, "", false},
    {2, "-5", 5, "", false},
    {1, "300", 44, "", false},
    {1, "", 0, "", true},
    {1, "Add 5", 0, " 5", true},
    {1, "  7 8", 7, " 8", false},
    {1, "$ff", 255, "", false},
    {1, "$", 0, "", true},
    {2, "70000", 4464, "", false},
    {2, "$1G", 1, "G", false},
    {2, "1$2", 0, "", true},
    {3, "-129", 127, "", false},
    {3, "+12", 12, "", false},
    {3, "1-2", 0, "", true},
    {3, "-", 0, "", true},
    {3, "+-5", 0, "", true},
    {4, "x=-12, y", -12, ", y", false},
    {4, "-$10", -16, "", false},
    {4, "12a", 0, "", true},
    {5, "$7fffffff", 2147483647, "", false},
    {5, "$FFFFFFFF", -1, "", false},
    {5, "$00000000FF", 255, "", false},
    {5, "$100000000", 0, "", true},
    {5, "2147483648", 0, "", true},
    {5, "2147483647", 2147483647, "", false},
    {5, "-2147483648", -2147483648LL, "", false},
    {5, "-2147483649", 0, "", true},
    {5, "00000000000012", 12, "", false},
    {5, "-$80000000", -2147483648LL, "", false},
    // Around the longest numbers converted as they are passed over.
    {5, "123456789 x", 123456789, " x", false},
    {5, "1234567890 x", 1234567890, " x", false},
    {5, "$1234567 x", 0x1234567, " x", false},
    {5, "$12345678 x", 0x12345678, " x", false},
    {1, "123456789-", 21, "-", false},
    {5, "123456789-", 0, "", true},
};

TEST(NumberScan, TypedScannersFollowTheTable) {
    for (const ScanCase& c : kScanCases) {
        TakeConversionError();
        // A copy, because ParseTyped shortens the text it is given.
        std::string text = c.text;
        const int64_t value = ParseTyped(c.type, text);
        EXPECT_EQ(value, c.value) << "type " << c.type << " text \"" << c.text << "\"";
        EXPECT_EQ(text, c.rest) << "type " << c.type << " text \"" << c.text << "\"";
        EXPECT_EQ(TakeConversionError(), c.error)
            << "type " << c.type << " text \"" << c.text << "\"";
        // The same through ScanTyped, which tells the failure itself and
        // leaves the flag as it was, set or clear.
        for (const bool flagBefore : {false, true}) {
            std::string_view view = c.text, bad = "x";
            // The text "x" holds no number, so this call sets the flag.
            if (flagBefore) ParseByte(bad);
            // Starts at a value that no case expects after a failure, which shows that a failed
            // scan stores 0 rather than leaving the variable alone.
            int32_t scanned = 7;
            EXPECT_EQ(ScanTyped(c.type, view, scanned), !c.error) << c.text;
            EXPECT_EQ(scanned, c.value) << c.text;
            EXPECT_EQ(view, c.rest) << c.text;
            EXPECT_EQ(TakeConversionError(), flagBefore) << c.text;
        }
    }
}

TEST(NumberScan, AFittingNumberIsDecimalInRangeOrHexNoWiderThanItsType) {
    struct Case {
        int type;
        const char* text;
        bool fits;
        int32_t value;
    } cases[] = {
        {3, "$FF", true, -1},        // the bit pattern of a short integer
        {3, "$80", true, -128},      //
        {3, "$0FF", true, -1},       // leading zeros are no width
        {3, "$100", false, 0},       // wider than a byte
        {3, "255", false, 0},        // decimal must be in range
        {3, "-$FF", false, 0},       // a signed hex number is a number, not bits
        {3, "-128", true, -128},     //
        {4, "$FFFF", true, -1},      //
        {4, "$8000", true, -32768},  //
        {4, "40000", false, 0},      //
        {1, "$FF", true, 255},       //
        {1, "$1FF", false, 0},       //
        {1, "300", false, 0},        //
        {2, "$FFFF", true, 65535},   //
        {5, "$FFFFFFFF", true, -1},  //
        {3, "", false, 0},           // no number
    };
    for (const Case& c : cases) {
        int32_t value = 0;
        TakeConversionError();
        EXPECT_EQ(ParseFitting(c.type, c.text, value), c.fits) << c.type << " " << c.text;
        // The value is checked only for numbers that fit; nothing is laid down about it otherwise.
        if (c.fits) {
            EXPECT_EQ(value, c.value) << c.type << " " << c.text;
        }
        // Only the empty text sets the flag. A number that is merely too big or too wide is
        // refused through the return value alone.
        EXPECT_EQ(TakeConversionError(), *c.text == '\0') << c.type << " " << c.text;
    }
}

TEST(NumberScan, SeveralNumbersFromOneText) {
    TakeConversionError();
    std::string text = "10 -$20 30";
    EXPECT_EQ(ParseInteger(text), 10);
    // The rest is now " -$20 30": the space is skipped and the sign applies to the hex number,
    // giving -32.
    EXPECT_EQ(ParseInteger(text), -32);
    EXPECT_EQ(ParseInteger(text), 30);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(TakeConversionError());
}

TEST(NumberScan, FlagStaysSetUntilTaken) {
    TakeConversionError();
    std::string empty;
    EXPECT_EQ(ParseByte(empty), 0);
    std::string good = "12";
    // A scan that succeeds must not clear the failure recorded before it.
    EXPECT_EQ(ParseByte(good), 12);
    EXPECT_TRUE(TakeConversionError());
    EXPECT_FALSE(TakeConversionError());
}

TEST(NumberScan, CommandNumber) {
    struct Case {
        std::string text;
        int value;
        std::string rest;
    };
    // The result is the low byte of the number: 1234 - 4 * 256 = 210. Above 2147483647 it is 0,
    // however many digits follow. Unlike the typed scanners, which reject "12a", this one stops at
    // the first character that is no digit and leaves it in the text.
    const Case cases[] = {
        {"  51 $02", 51, " $02"},
        {";", 0, ""},
        {"", 0, ""},
        {"300", 44, ""},
        {"x70y", 70, "y"},
        {"99999999999 1", 0, " 1"},
        {"-5", 5, ""},
        {"2147483647", 255, ""},
        {"2147483648", 0, ""},
        // Leading zeros do not count towards the size.
        {"000000000000170 a", 170, " a"},
        {"0000000000002147483647", 255, ""},
        {"00000000000021474836470", 0, ""},
        {"0", 0, ""},
        {"18446744073709551621", 0, ""},  // 2^64 + 5: no wrap to 5
        // One to four digits at the start, followed by more text.
        {"7 xy", 7, " xy"},
        {"25x ", 25, "x "},
        {"300 x", 44, " x"},
        {"1234 x", 210, " x"},
        {"0150 ", 150, " "},
    };
    for (const Case& c : cases) {
        TakeConversionError();
        std::string text = c.text;
        EXPECT_EQ(ParseCommandNumber(text), c.value) << "\"" << c.text << "\"";
        EXPECT_EQ(text, c.rest) << "\"" << c.text << "\"";
        // Even a text without any number gives a plain 0 and no error.
        EXPECT_FALSE(TakeConversionError()) << "\"" << c.text << "\"";
    }
}

TEST(ValueTypes, NamesAndRangeTexts) {
    EXPECT_EQ(TypeName(1), "byte");
    EXPECT_EQ(MaxText(2), "65535");
    EXPECT_EQ(TypeName(3), "short integer");
    EXPECT_EQ(MinText(4), "-32768");
    EXPECT_EQ(MinText(5), "-2147483648");
    EXPECT_EQ(TypeName(7), "point");
    // Type 7 has a name of its own but shares its upper limit with the 32-bit type 5.
    EXPECT_EQ(MaxText(7), "2147483647");
    // Unknown codes, negative ones included, give empty texts.
    for (int type : {0, 6, 8, -1}) {
        EXPECT_EQ(TypeName(type), "") << type;
        EXPECT_EQ(MinText(type), "") << type;
        EXPECT_EQ(MaxText(type), "") << type;
    }
}

}  // namespace
