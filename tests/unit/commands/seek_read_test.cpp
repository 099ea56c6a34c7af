/*
 * Checks the script's seek commands 50 to 54 and read commands 70 to 75 against a small file of
 * known bytes. Most tests run single lines through RunLine and then compare the file position, the
 * temporary value fields in scriptState and the status lines. The cases of a table share one open
 * file and one script state, so a case first sets its own start position and, where the fields
 * matter, marks them. One test calls CmdReadString directly, and the last runs a loaded script
 * through RunScript to see where it stops.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.h"
#include "commands/read_commands.h"
#include "commands/seek_commands.h"
#include "dos_fixture.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "temp_value_marks.h"
#include "values/number_scan.h"
#include "working_file_fixture.h"

namespace {

// Ten bytes of known numbers, then 30 letters and digits: 40 bytes.
const std::string kFileBytes = std::string(
                                   "\x81\x34\x12\xFE\xFF\xFF\x7F\x00\xFF"
                                   "Z",
                                   10) +
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
// Must equal kFileBytes.size(), 10 + 30. The cases at and past the end of the file are worked out
// from it, so a change to the bytes has to be carried over here.
constexpr uint32_t kFileSize = 40;

}  // namespace

// Gives each test a scratch directory with GAME.DAT already open for reading and writing as the
// working file, so a test starts at position 0.
class SeekReadTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter("seek");
        MakeFile("GAME.DAT", kFileBytes);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs its lines
        // against a file that did not open.
        ASSERT_TRUE(DosOpen(root + "/GAME.DAT", DosAccess::ReadWrite, scriptState.workingFile));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the script side ends first, and the scratch directory is left
        // last.
        ScriptTest::TearDown();
        Leave();
    }
    // Runs a line that must fail, answering the error box; returns the
    // status lines it wrote.
    std::vector<std::string> RunFailing(std::string_view source) {
        traced().clear();
        // The answer is queued before the line runs, because the error box waits for its key
        // inside RunLine. If no box came up, the events would stay unused and the
        // HeadlessEventsDone check below would fail.
        Events("await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine(source)) << source;
        EXPECT_TRUE(HeadlessEventsDone()) << source;
        return StatusLines();
    }
};

TEST_F(SeekReadTest, NumbersAreReadLittleEndianIntoTheirOwnField) {
    // The type numbers 1 to 5 stand for byte, word, short integer, integer and long integer.
    // Worked example: "73" at 2 takes the bytes 12 FE, low byte first, giving 0xFE12, which as a
    // signed 16-bit number is 65042 - 65536 = -494.
    struct Case {
        uint32_t start;
        const char* line;
        int type;
        int64_t value;
    } cases[] = {
        {0, "70", 1, 0x81},       {9, "70", 1, 'Z'},        {0, "72", 3, -127},
        {6, "72", 3, 127},        {0, "71", 2, 0x3481},     {3, "71", 2, 65534},
        {2, "73", 4, -494},       {1, "73", 4, 0x1234},     {0, "74", 5, -32361343},
        {3, "74", 5, 2147483646}, {4, "74", 5, 0x007FFFFF}, {36, "74", 5, 0x33323130},
    };
    // Bytes read for types 1 to 5, hence the index type - 1 below.
    const int widths[] = {1, 2, 1, 2, 4};
    for (const Case& c : cases) {
        SeekTo(c.start);
        // Marking comes before the run, so that a command writing into a field other than its own
        // shows up as a lost mark.
        MarkTempValue();
        EXPECT_TRUE(RunLine(c.line)) << c.line << " at " << c.start;
        EXPECT_EQ(Position(), c.start + widths[c.type - 1]) << c.line << " at " << c.start;
        for (int other = 1; other <= 5; ++other)
            EXPECT_EQ(TempNumber(other), other == c.type ? c.value : MarkedNumber(other))
                << c.line << " at " << c.start;
        EXPECT_EQ(scriptState.tempString, "marked") << c.line;
    }
    EXPECT_TRUE(StatusLines().empty());
}

TEST_F(SeekReadTest, StringsTakeUpToThirtyBytesOfAnyValue) {
    struct Case {
        uint32_t start;
        const char* line;
        std::string text;
    } cases[] = {
        {6, "75 4", std::string("\x7F\x00\xFFZ", 4)},  // zero and separator bytes too
        {10, "75 3 name", "ABC"},
        {12, "75 1", "C"},
        {0, "75 40", kFileBytes.substr(0, 30)},
        {2, "75 30", kFileBytes.substr(2, 30)},
        {10, "75 300", kFileBytes.substr(10, 30)},  // 300 as a byte is 44
        {5, "75 0", ""},
        {kFileSize, "75 0", ""},  // nothing to read, so nothing missing
        {kFileSize + 5, "75 $00", ""},
    };
    for (const Case& c : cases) {
        SeekTo(c.start);
        MarkTempValue();
        EXPECT_TRUE(RunLine(c.line)) << c.line << " at " << c.start;
        EXPECT_EQ(scriptState.tempString, c.text) << c.line << " at " << c.start;
        // The position moves by the bytes really taken, not by the length asked for: "75 40" from
        // 0 ends at 30, and a length of 0 past the end stays at 45.
        EXPECT_EQ(Position(), c.start + c.text.size()) << c.line << " at " << c.start;
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(TempNumber(type), MarkedNumber(type)) << c.line;
    }
    EXPECT_TRUE(StatusLines().empty());
}

TEST_F(SeekReadTest, ReadsShortOfTheirBytesFailAndKeepTheField) {
    // Most cases leave some bytes but too few: "74" at 37 finds three of its four, and "75 3" at
    // 38 finds two. Such a partial read must not reach the field.
    struct Case {
        uint32_t start;
        const char* line;
        const char* report;
    } cases[] = {
        {kFileSize, "70", "can't read byte from the file "},
        {kFileSize - 1, "71", "can't read word from the file "},
        {kFileSize + 100, "72", "can't read short integer from the file "},
        {kFileSize - 1, "73", "can't read integer from the file "},
        {kFileSize - 3, "74", "can't read long integer from the file "},
        {kFileSize - 2, "75 3", "can't read string from the file"},
        {0xFFFFFFFF, "75 30", "can't read string from the file"},
    };
    for (const Case& c : cases) {
        SeekTo(c.start);
        MarkTempValue();
        // The trace shows the control character as the four characters \x1A, so the backslash is
        // doubled here. The reports of 70 to 74 end in a space, that of 75 does not.
        EXPECT_EQ(RunFailing(c.line),
                  std::vector<std::string>{std::string("Error in line:1\\x1A ") + c.report})
            << c.line << " at " << c.start;
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(TempNumber(type), MarkedNumber(type)) << c.line;
        EXPECT_EQ(scriptState.tempString, "marked") << c.line;
    }
}

TEST_F(SeekReadTest, SeeksMoveThePositionOrFailAndKeepIt) {
    // The expected position is 64 bits wide so that 0xFFFFFFFF, a valid result, stays distinct
    // from the -1 that marks a failure. The limits are exact: 0xFFFFFFF0 + $0F is the last
    // position reached, while + $10 needs a 33rd bit and fails. "53 $80000000" from 4 gives 4 +
    // 2147483648 = 0x80000004.
    struct Case {
        uint32_t start;
        const char* line;
        int64_t after;  // -1: the seek fails with the report
        const char* report;
    } cases[] = {
        {7, "50", 0, nullptr},
        {7, "50 ignored", 0, nullptr},
        {0, "51 $05", 5, nullptr},
        {0, "51 1000", 1000, nullptr},  // past the end is accepted
        {9, "51 0", 0, nullptr},
        {4, "52 0", 4, nullptr},
        {4, "52 3", 7, nullptr},
        {4, "52 -4", 0, nullptr},
        {4, "53 4", 0, nullptr},
        {4, "53 -2", 6, nullptr},
        {2, "54", kFileSize, nullptr},
        {kFileSize + 9, "54", kFileSize, nullptr},
        {0xFFFFFFF0, "52 $0F", 0xFFFFFFFF, nullptr},
        {4, "53 $80000000", 0x80000004, nullptr},  // back by the lowest number: no wrap
        {5, "51 -1", -1, "can't seek absolute in the file"},
        {5, "51 $FFFFFFFF", -1, "can't seek absolute in the file"},  // the pattern of -1
        {5, "51 many", -1, "can't seek absolute in the file"},
        {5, "51", -1, "can't seek absolute in the file"},
        {4, "52 -5", -1, "can't seek forward in the file"},
        {4, "52 x", -1, "can't seek forward in the file"},
        {0xFFFFFFF0, "52 $10", -1, "can't seek forward in the file"},  // beyond 32 bits
        {4, "53 5", -1, "can't seek backward in the file"},
        {0xFFFFFFFF, "53 -1", -1, "can't seek backward in the file"},
    };
    for (const Case& c : cases) {
        SeekTo(c.start);
        if (c.after >= 0) {
            // Drops the reports of earlier failing cases, which would otherwise spoil the check
            // for no status lines.
            traced().clear();
            EXPECT_TRUE(RunLine(c.line)) << c.line << " at " << c.start;
            EXPECT_EQ(Position(), c.after) << c.line << " at " << c.start;
            EXPECT_TRUE(StatusLines().empty()) << c.line;
        } else {
            EXPECT_EQ(RunFailing(c.line),
                      std::vector<std::string>{std::string("Error in line:1\\x1A ") + c.report})
                << c.line << " at " << c.start;
            EXPECT_EQ(Position(), c.start) << c.line << " at " << c.start;
        }
    }
}

// "<TEMP>" seeks by the long integer part, so that a script can follow an
// offset it has read; any other text is still no number.
TEST_F(SeekReadTest, TempSeeksByTheLongIntegerPart) {
    // The long part keeps its sign: -2 with "52" from 5 goes back to 3, and 6 with "53" from 4
    // would land at -2 and fails. The placeholder must be the whole argument, in capitals.
    struct Case {
        int32_t longPart;
        uint32_t start;
        const char* line;
        int64_t after;  // -1: the seek fails with the report
        const char* report;
    } cases[] = {
        {12, 3, "51 <TEMP>", 12, nullptr},
        {12, 3, "51   <TEMP>  ", 12, nullptr},
        {12, 3, "52 <TEMP>", 15, nullptr},
        {12, 20, "53 <TEMP>", 8, nullptr},
        {-2, 5, "52 <TEMP>", 3, nullptr},
        {-1, 5, "51 <TEMP>", -1, "can't seek absolute in the file"},
        {6, 4, "53 <TEMP>", -1, "can't seek backward in the file"},
        {12, 3, "51 <TEMP> 4", -1, "can't seek absolute in the file"},
        {12, 3, "51 <temp>", -1, "can't seek absolute in the file"},
    };
    for (const Case& c : cases) {
        SeekTo(c.start);
        MarkTempValue();
        // Set after MarkTempValue, which would otherwise overwrite it with its mark.
        scriptState.tempLongInt = c.longPart;
        if (c.after >= 0) {
            traced().clear();
            EXPECT_TRUE(RunLine(c.line)) << c.line;
            EXPECT_EQ(Position(), c.after) << c.line;
            EXPECT_TRUE(StatusLines().empty()) << c.line;
        } else {
            EXPECT_EQ(RunFailing(c.line),
                      std::vector<std::string>{std::string("Error in line:1\\x1A ") + c.report})
                << c.line;
            EXPECT_EQ(Position(), c.start) << c.line;
        }
        // Seeking only reads the field, whether it succeeds or fails.
        EXPECT_EQ(scriptState.tempLongInt, c.longPart) << c.line;
    }
}

TEST_F(SeekReadTest, EveryCommandNeedsAnOpenWorkingFile) {
    ASSERT_TRUE(DosClose(scriptState.workingFile));
    // The arguments are valid numbers, so the closed file is the only reason left to fail.
    const char* lines[] = {"50", "51 1", "52 1", "53 1", "54",  "70",
                           "71", "72",   "73",   "74",   "75 1"};
    for (const char* line : lines)
        EXPECT_EQ(RunFailing(line),
                  std::vector<std::string>{"Error in line:1\\x1A not opened any file"})
            << line;
}

TEST_F(SeekReadTest, AStringLengthThatIsNoNumberFails) {
    // The line compiler turns such a line into its error form, so the
    // handler is called directly.
    // The last is an empty length field, then "5".
    const char* fields[] = {"\xff", "many\xff", "\xff\x35\xff"};
    // The 5 is written as \x35 because a plain 5 after \xff would be read as one more digit of
    // that escape. It stands in the second field and must not be taken as the length.
    for (const char* field : fields) {
        traced().clear();
        Events("await box Error\nkey Enter\n");
        // No interpreter runs here to set the line number, so the test supplies the one expected
        // in the report.
        scriptState.currentLine = 2;
        scriptState.tempString = "kept";
        std::string args = field;
        EXPECT_EQ(CmdReadString(args), 0);
        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{"Error in line:2\\x1A need string's length to read"});
        EXPECT_EQ(scriptState.tempString, "kept");
        EXPECT_EQ(Position(), 0u);
    }
}

TEST_F(SeekReadTest, AFlagLeftByAnEarlierScanIsNotTakenForAnError) {
    std::string bad = "x";
    ParseLongInt(bad);  // sets the conversion-error flag and leaves it
    EXPECT_TRUE(RunLine("51 3"));
    // Raises the flag afresh, so that the string length is tested on its own and not after the
    // seek's scan has dealt with the flag.
    ParseLongInt(bad);
    EXPECT_TRUE(RunLine("75 2"));
    // The seek to 3 did take place: the two bytes read are those at 3 and 4.
    EXPECT_EQ(scriptState.tempString, std::string("\xFE\xFF", 2));
    EXPECT_FALSE(TakeConversionError());
}

TEST_F(SeekReadTest, AFailedReadEndsTheScript) {
    Load({"54", "70", "170 not reached"});
    Events("await box Error\nkey Enter\n");
    RunScript(ScriptCommands(), "\xffScript", 1);
    EXPECT_EQ(StatusLines(),
              std::vector<std::string>{"Error in line:2\\x1A can't read byte from the file "});
    for (const std::string& line : traced())
        EXPECT_EQ(line.find("not reached"), std::string::npos) << line;
    EXPECT_TRUE(HeadlessEventsDone());
}
