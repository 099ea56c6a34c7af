#include "commands/find_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.h"
#include "commands/find_progress.h"
#include "dos/dos_fault.h"
#include "dos/dos_file_search.h"
#include "dos_fixture.h"
#include "platform/heap.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "temp_value_marks.h"
#include "ui/screen.h"
#include "values/number_scan.h"
#include "working_file_fixture.h"

namespace {

// Numbers at known places, then letters in both cases: 24 bytes.
//   0: 41 61 'A' 'a'   2: 34 12 (word 0x1234)   4: FE (short -2)
//   5: 00 80 (integer -32768)   7: 78 56 34 12 (long 0x12345678)
//   11: "Gold=" 16: "gOLD"  20: FF FF 00 41
const std::string kSmallFile = std::string(
    "Aa\x34\x12\xFE\x00\x80\x78\x56\x34\x12"
    "Gold=gOLD\xFF\xFF\x00\x41",
    24);

bool Traced(std::string_view line) {
    for (const std::string& seen : ScriptTest::traced())
        if (seen == line) return true;
    return false;
}

// Little-endian bytes of a number.
std::string Bytes(uint32_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i)
        out += static_cast<char>(value >> (8 * i));
    return out;
}

// The size the file is cut to by CutTheFile, through the run's own handle
// (on Windows no other writer may open it).
uint32_t cutTo = 0;
void CutTheFile() {
    ASSERT_TRUE(DosTruncate(scriptState.workingFile, cutTo));
}

}  // namespace

class FindTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter("find");
        UseFile(kSmallFile);
    }
    void TearDown() override {
        ScriptTest::TearDown();
        Leave();
    }
    // Makes the working file hold bytes, open at position 0.
    void UseFile(const std::string& bytes) {
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        std::ofstream(root + "/GAME.DAT", std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(DosOpen(root + "/GAME.DAT", DosAccess::ReadWrite, scriptState.workingFile));
    }
    // Runs source as line 1 through the command table, with a comment and
    // an end line behind it; true when the script would go on.
    static bool RunLine(std::string_view source) {
        Load({source, ";between", "172", ";after"});
        return RunLoaded();
    }
};

TEST_F(FindTest, AFoundValueLeavesThePositionOnItsFirstByteAndInTheTempValue) {
    struct Case {
        uint32_t start;
        const char* line;
        uint32_t at;
        int type;
        int64_t stored;  // the number field of the type; strings below
        const char* text;
    } cases[] = {
        {0, "30 65", 0, 1, 65, nullptr},
        {0, "30 97", 1, 1, 97, nullptr},  // numbers are exact: 97 is not 65
        {1, "30 $41", 23, 1, 65, nullptr},
        {0, "31 $1234", 2, 2, 0x1234, nullptr},
        {0, "31 65535", 20, 2, 65535, nullptr},
        {0, "32 -2", 4, 3, -2, nullptr},
        {0, "33 -32768", 5, 4, -32768, nullptr},
        {0, "34 305419896", 7, 5, 0x12345678, nullptr},
        {0, "34 $4100FFFF", 20, 5, 0x4100FFFF, nullptr},
        {0, "35 gold", 11, 6, 0, "gold"},
        {12, "35 GOLD", 16, 6, 0, "GOLD"},  // the letter case does not count
        {0, "35 =G", 15, 6, 0, "=G"},
        {3, "35 Aa", 99, 6, 0, "Aa"},  // before the start: not found
        {0, "30 66", 99, 1, 66, nullptr},
        {23, "31 65", 99, 2, 65, nullptr},  // one byte left for a word
        {24, "30 65", 99, 1, 65, nullptr},  // at the end
        {0, "44 $FF0041", 99, 5, 0xFF0041, nullptr},
    };
    for (const Case& c : cases) {
        SeekTo(c.start);
        MarkTempValue();
        traced().clear();
        const bool tried = c.line[0] == '4';
        if (c.at == 99 && !tried) Events("await box Error\nkey Enter\n");
        const bool goesOn = RunLine(c.line);
        EXPECT_EQ(goesOn, c.at != 99 || tried) << c.line;
        EXPECT_EQ(Position(), c.at == 99 ? kSmallFile.size() : c.at) << c.line;
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(TempNumber(type), type == c.type ? c.stored : MarkedNumber(type)) << c.line;
        EXPECT_EQ(scriptState.tempString, c.text ? c.text : "marked") << c.line;
        if (c.at != 99) {
            EXPECT_TRUE(StatusLines().empty()) << c.line;
        } else if (tried) {
            EXPECT_EQ(StatusLines(), std::vector<std::string>{"value not found"}) << c.line;
        } else {
            EXPECT_EQ(StatusLines(),
                      std::vector<std::string>{"Error in line:1\\x1A value not found"})
                << c.line;
        }
        EXPECT_TRUE(Traced("window: Searching. Please wait...")) << c.line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
    }
}

TEST_F(FindTest, ASecondSearchFindsTheSameMatchUntilTheScriptMovesOn) {
    EXPECT_TRUE(RunLine("35 old"));
    EXPECT_EQ(Position(), 12u);
    EXPECT_TRUE(RunLine("35 <TEMP>"));
    EXPECT_EQ(Position(), 12u);
    EXPECT_TRUE(RunLine("52 3"));
    EXPECT_TRUE(RunLine("35 <TEMP>"));
    EXPECT_EQ(Position(), 17u);
}

TEST_F(FindTest, TheTempValueArgumentSearchesForTheFieldOfTheType) {
    // The marks (0xA5, 0xA5A5A5A5 as a long integer, "marked") are not in
    // the file; -32768 as an integer is.
    for (const char* line : {"40 <TEMP>", "44 <TEMP>", "45 <TEMP>"}) {
        SeekTo(0);
        MarkTempValue();
        traced().clear();
        EXPECT_TRUE(RunLine(line)) << line;
        EXPECT_EQ(StatusLines(), std::vector<std::string>{"value not found"}) << line;
    }
    SeekTo(0);
    MarkTempValue();
    scriptState.tempInteger = -32768;
    EXPECT_TRUE(RunLine("33 <TEMP>"));
    EXPECT_EQ(Position(), 5u);
    // An empty string reads the whole rest and is never found.
    SeekTo(2);
    scriptState.tempString.clear();
    traced().clear();
    EXPECT_TRUE(RunLine("45 <TEMP>"));
    EXPECT_EQ(StatusLines(), std::vector<std::string>{"value not found"});
    EXPECT_EQ(Position(), kSmallFile.size());
    EXPECT_EQ(scriptState.tempString, "");
}

TEST_F(FindTest, AnEmptyFileHasNothingToFind) {
    UseFile("");
    traced().clear();
    EXPECT_TRUE(RunLine("40 0"));
    EXPECT_EQ(StatusLines(), std::vector<std::string>{"value not found"});
    EXPECT_EQ(Position(), 0u);
    EXPECT_EQ(scriptState.tempByte, 0);
}

TEST_F(FindTest, ValuesAcrossTheBlockBordersAreFound) {
    // Three blocks and a bit; a value is put at each place in turn. A miss
    // would write its status line.
    constexpr uint32_t kSize = 3 * 16384 + 100;
    struct Case {
        uint32_t at;
        const char* line;
        std::string bytes;
    } cases[] = {
        {16381, "44 $04030201", Bytes(0x04030201, 4)},
        {16382, "44 $04030201", Bytes(0x04030201, 4)},
        {16383, "44 $04030201", Bytes(0x04030201, 4)},
        {16384, "44 $04030201", Bytes(0x04030201, 4)},
        {16383, "41 $0201", Bytes(0x0201, 2)},
        {16384, "40 1", Bytes(1, 1)},
        {16383, "40 1", Bytes(1, 1)},
        // The second border lies at 16384 + 16381 when the value is 4 long.
        {32764, "44 $04030201", Bytes(0x04030201, 4)},
        {32765, "44 $04030201", Bytes(0x04030201, 4)},
        {32766, "44 $04030201", Bytes(0x04030201, 4)},
        {16370, "45 abcdefghijklmnopqrstuvwxyz0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {16382, "45 ZEBRA", "zebra"},  // both ends of the alphabet fold
        {kSize - 4, "44 $04030201", Bytes(0x04030201, 4)},
        {kSize - 1, "40 1", Bytes(1, 1)},
    };
    for (const Case& c : cases) {
        std::string bytes(kSize, '\x55');
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        UseFile(bytes);
        traced().clear();
        EXPECT_TRUE(RunLine(c.line)) << c.line << " at " << c.at;
        EXPECT_EQ(Position(), c.at) << c.line << " at " << c.at;
        // Found: the comment before the passed-over line is shown.
        EXPECT_EQ(StatusLines(), std::vector<std::string>{"between"}) << c.line << " at " << c.at;
    }
}

TEST_F(FindTest, ValuesFarIntoALargeFileAreFoundAtEveryPlace) {
    // Forty blocks; the file is read many blocks at a time, so values are
    // put around the places where one such read ends and the next begins
    // (blocks of a 4-byte value begin every 16381 bytes). Every letter of
    // ZEBRA is common in the filler, the bytes of the number are not.
    constexpr uint32_t kSize = 40 * 16384;
    std::string filler;
    while (filler.size() < kSize)
        filler += "arbez";
    filler.resize(kSize);
    std::vector<uint32_t> places;
    for (uint32_t around : {16u * 16381, 16u * 16384, 32u * 16381, 32u * 16384, kSize - 4})
        for (uint32_t at = around - 5; at <= around + 5 && at + 4 <= kSize; ++at)
            places.push_back(at);
    for (uint32_t at : places) {
        std::string bytes = filler;
        bytes.replace(at, 4, Bytes(0x04030201, 4));
        bytes.replace(at > 40 ? at - 40 : at + 40, 5, "zebRA");
        UseFile(bytes);
        traced().clear();
        EXPECT_TRUE(RunLine("44 $04030201")) << at;
        EXPECT_EQ(Position(), at);
        ASSERT_TRUE(DosSeek(scriptState.workingFile, at > 40 ? 0 : at));
        EXPECT_TRUE(RunLine("45 ZEBRA")) << at;
        EXPECT_EQ(Position(), at > 40 ? at - 40 : at + 40);
    }
}

TEST_F(FindTest, FailuresEndCommands30To35AndAreWrittenForCommands40To45) {
    struct Case {
        std::string line;
        const char* text;
    } cases[] = {
        {"30", "need value to find"},           {"35", "need value to find"},
        {"30 many", "conversion error"},        {"34 -", "conversion error"},
        {"30 <temp>", "conversion error"},  // the marker is written in capitals
        {"34 <?> low high", "value not found"},
    };
    for (const Case& c : cases) {
        for (const char group : {'3', '4'}) {
            std::string line = c.line;
            line[0] = group;
            SeekTo(1);
            MarkTempValue();
            traced().clear();
            const bool asked = c.line.find("<?>") != std::string::npos;
            std::string events;
            if (asked) events = "await input\ntype 1\nwait 10\nkey Enter\n";
            if (group == '3') events += "await box Error\nkey Enter\n";
            Events(events);
            EXPECT_EQ(RunLine(line), group == '4') << line;
            const std::string report = group == '3' ? std::string("Error in line:1\\x1A ") : "";
            EXPECT_EQ(StatusLines(), std::vector<std::string>{report + c.text}) << line;
            EXPECT_EQ(Position(), asked ? kSmallFile.size() : 1u) << line;
            EXPECT_TRUE(HeadlessEventsDone()) << line;
        }
    }
}

TEST_F(FindTest, AClosedFileEndsBothGroupsWithItsOwnReport) {
    ASSERT_TRUE(DosClose(scriptState.workingFile));
    for (const char* line : {"30 1", "45 x", "43 <?>"}) {
        traced().clear();
        Events("await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine(line)) << line;
        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{"Error in line:1\\x1A not opened any file"})
            << line;
        EXPECT_FALSE(Traced("window: Searching. Please wait...")) << line;
        EXPECT_TRUE(HeadlessEventsDone()) << line;
    }
}

TEST_F(FindTest, ShortMemoryIsReportedBeforeAnythingIsRead) {
    // Enough for neither the block, or for the block but not the window's
    // kept screen.
    const uint32_t area = AreaSize(155, 215, 485, 265);
    for (uint32_t spare : {uint32_t{16383}, uint32_t{16384 + area - 1}}) {
        SeekTo(3);
        Load({"40 1"});  // the stored lines take their share first
        HeapSetBudget(kDefaultHeapBudget);
        HeapSetBudget(kDefaultHeapBudget - HeapLargestFree() + spare);
        ASSERT_EQ(HeapLargestFree(), spare);
        traced().clear();
        EXPECT_TRUE(RunLoaded());
        EXPECT_EQ(StatusLines(), std::vector<std::string>{"not memory"}) << spare;
        EXPECT_EQ(Position(), 3u);
        EXPECT_EQ(scriptState.tempByte, 1) << "the value is kept before the search";
        EXPECT_EQ(HeapLargestFree(), spare) << "both blocks are given back";
        EXPECT_FALSE(Traced("window: Searching. Please wait..."));
    }
}

TEST_F(FindTest, CommandFortyPassesOverTheNextStatementOnlyWhenFound) {
    struct Case {
        const char* line;
        bool found;
    } cases[] = {{"41 $1234", true}, {"41 $4321", false}, {"45 gold", true}, {"45 silver", false}};
    for (const Case& c : cases) {
        UseFile(kSmallFile);  // the end of a run closes the working file
        Load({c.line, ";found", "170 not found", "172"});
        scriptState.currentLine = 0;  // a run starts on line 1
        traced().clear();
        Events(c.found ? "" : "await box Information\nkey Enter\n");
        RunScript(ScriptCommands(), "\xffScript", 0);
        if (c.found) {
            EXPECT_EQ(StatusLines(), std::vector<std::string>{"found"}) << c.line;
            EXPECT_FALSE(Traced("box Information: not found")) << c.line;
        } else {
            EXPECT_EQ(StatusLines(), (std::vector<std::string>{"value not found", "found"}))
                << c.line;
            EXPECT_TRUE(Traced("box Information: not found")) << c.line;
        }
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
    }
}

TEST_F(FindTest, TheAskMarkerAsksForAValueWithinTheBounds) {
    constexpr uint32_t kBreak = 98, kMissing = 99;
    constexpr int64_t kKept = INT64_MIN;  // the marked field stays
    struct Case {
        const char* line;
        std::string events;
        const char* input;  // the first dialog's trace line
        int64_t stored;     // the field of the type afterwards
        uint32_t at;        // kBreak: user break; kMissing: not found
    } cases[] = {
        {"31 <?> 1 $2000 Which word?", "type 4660\nwait 10\nkey Enter", "Which word? [1..8192]",
         0x1234, 2},
        {"32 <?>", "type -2\nwait 10\nkey Enter", "Give in short integer to find [-128..127]", -2,
         4},
        {"30 <?> 10", "type 300\nwait 10\nkey Enter\nawait box Error\nkey Enter",
         "Give in byte to find [10..255]", 44, kMissing},
        // Out of the bounds, asked again; then nothing, and No asks again.
        {"33 <?> -5 5 Pick",
         "type 6\nwait 10\nkey Enter\nawait box Question\nkey y\n"
         "await input\nkey Esc\nawait box Question\nkey n\n"
         "await input\ntype -1\nwait 10\nkey Enter",
         "Pick [-5..5]", -1, 20},
        {"33 <?> -5 5 Pick",
         "type x\nwait 10\nkey Enter\nawait box Question\nkey n\nawait box Error\nkey Enter",
         "Pick [-5..5]", kKept, kBreak},
        {"34 <?>", "key Esc\nawait box Question\nkey y\nawait box Error\nkey Enter",
         "Give in long integer to find [-2147483648..2147483647]", kKept, kBreak},
        {"35 <?> Name", "type OLD=G\nwait 10\nkey Enter", "Name [Max. 30 chars]", kKept, 12},
        {"35 <?>", "type ld\nwait 10\nkey Enter", "Type string to find [Max. 30 chars]", kKept, 13},
    };
    for (const Case& c : cases) {
        SeekTo(0);
        MarkTempValue();
        traced().clear();
        Events("await input\n" + c.events + "\n");
        const bool found = RunLine(c.line);
        EXPECT_TRUE(Traced("input " + std::string(c.input) + ": ")) << c.line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.line << " " << c.events;
        const int type = c.line[1] - '0' + 1;
        if (c.at == kBreak) {
            EXPECT_FALSE(found) << c.line;
            EXPECT_EQ(StatusLines(), std::vector<std::string>{"Error in line:1\\x1A user break"})
                << c.line;
            EXPECT_EQ(Position(), 0u) << c.line;
            if (type <= 5) {
                EXPECT_EQ(TempNumber(type), MarkedNumber(type)) << c.line;
            }
            EXPECT_FALSE(Traced("window: Searching. Please wait...")) << c.line;
            continue;
        }
        if (c.at == kMissing) {  // 300 is 44 as a byte: in the range, and not in the file
            EXPECT_EQ(StatusLines(),
                      std::vector<std::string>{"Error in line:1\\x1A value not found"});
            EXPECT_EQ(TempNumber(type), c.stored);
            continue;
        }
        EXPECT_TRUE(found) << c.line;
        EXPECT_EQ(Position(), c.at) << c.line;
        if (type <= 5) {
            EXPECT_EQ(TempNumber(type), c.stored) << c.line;
        }
        EXPECT_EQ(StatusLines(), std::vector<std::string>{}) << c.line;
    }
    EXPECT_EQ(scriptState.tempString, "ld");
}

TEST_F(FindTest, StringsAreCutToThirtyOnlyWhenAskedFor) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    UseFile("xx" + letters + "4!");
    // A line's text is searched for whole, and the TempValue keeps 30.
    EXPECT_TRUE(RunLine("45 " + letters + "45"));
    EXPECT_EQ(StatusLines(), std::vector<std::string>{"value not found"});
    EXPECT_EQ(scriptState.tempString, letters);
    SeekTo(0);
    EXPECT_TRUE(RunLine("35 " + letters + "4"));
    EXPECT_EQ(Position(), 2u);
    // An answer is cut to 30 characters.
    SeekTo(0);
    Events("await input\ntype " + letters + "45\nwait 10\nkey Enter\n");
    EXPECT_TRUE(RunLine("35 <?>"));
    EXPECT_EQ(Position(), 2u);
    EXPECT_EQ(scriptState.tempString, letters);
}

TEST_F(FindTest, EscBetweenBlocksAsksWhetherToEndTheSearch) {
    constexpr uint32_t kSize = 4 * 16384;
    std::string bytes(kSize, '\0');
    bytes.replace(kSize - 2, 2, "OK");
    struct Case {
        std::string events;
        bool ends;
    } cases[] = {
        {"key Esc\nawait box Question: Are you sure exit?\nkey y\n"
         "await box Error\nkey Enter\n",
         true},
        {"key Esc\nawait box Question: Are you sure exit?\nkey n\n", false},
        {"key a\nkey Left\n", false},  // other keys are taken and dropped
    };
    for (const Case& c : cases) {
        UseFile(bytes);
        traced().clear();
        Events(c.events);
        EXPECT_EQ(RunLine("35 ok"), !c.ends) << c.events;
        EXPECT_TRUE(HeadlessEventsDone()) << c.events;
        if (c.ends) {
            EXPECT_EQ(StatusLines(), std::vector<std::string>{"Error in line:1\\x1A user break"});
            // The key is seen after the first block, which the next one
            // overlaps by one byte.
            EXPECT_EQ(Position(), 16383u);
        } else {
            EXPECT_TRUE(StatusLines().empty()) << c.events;
            EXPECT_EQ(Position(), kSize - 2) << c.events;
        }
    }
    EXPECT_FALSE(KeyAvailable());

    // Far into a large file, too, the search stops at a block's start: the
    // file is read many blocks at a time, but looked at block by block.
    std::string large(40 * 16384, '\0');
    large.replace(large.size() - 2, 2, "OK");
    UseFile(large);
    traced().clear();
    Events(
        "wait 25\nkey Esc\nawait box Question: Are you sure exit?\nkey y\n"
        "await box Error\nkey Enter\n");
    EXPECT_FALSE(RunLine("35 ok"));
    EXPECT_GT(Position(), 16u * 16383);
    EXPECT_EQ(Position() % 16383, 0u) << Position();
}

TEST_F(FindTest, TheProgressBarFillsTowardsTheEndAndTheScreenComesBack) {
    struct Case {
        uint32_t p, size;
        int width;
    } cases[] = {
        {0, 100, 0},
        {1, 600, 1},
        {1, 601, 0},
        {1, 599, 1},
        {50, 100, 150},
        {100, 100, 300},
        {1, 1, 300},
        {16384, 24, 300 * 16384 / 24},
        {0xFFFFFFFF, 0xFFFFFFFF, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchBarWidth(c.p, c.size), c.width) << c.p << " of " << c.size;

    Pattern(150, 210, 490, 270);
    const std::vector<uint8_t> before = ScreenPixels();
    {
        SearchProgress progress;
        ASSERT_TRUE(OpenSearchProgress(progress));
        progress.fileSize = 1000;
        ShowSearchProgress(progress, 500);
        for (int x = 170; x < 320; ++x)
            EXPECT_EQ(GetPixel(x, 250), 4) << x;
        EXPECT_NE(GetPixel(320, 250), 4);
        ShowSearchProgress(progress, 999);
        EXPECT_EQ(GetPixel(469, 247), 4);
        EXPECT_EQ(GetPixel(469, 253), 4);
        EXPECT_NE(GetPixel(470, 250), 4);
        EXPECT_NE(GetPixel(300, 254), 4);
    }
    EXPECT_EQ(ScreenPixels(), before);
}

TEST_F(FindTest, AFlagLeftByAnEarlierScanIsNotTakenForAnError) {
    std::string bad = "x";
    ParseLongInt(bad);
    EXPECT_TRUE(RunLine("31 $1234"));
    EXPECT_EQ(Position(), 2u);
    EXPECT_FALSE(TakeConversionError());
}

TEST_F(FindTest, ManyStripesAreSearchedAlikeByWorkersAndWithout) {
    // Values around the borders of the stripes the file is read in (from
    // the start position on) and of the pieces they are looked through in
    // (a quarter of a stripe on POSIX), the start not on a stripe's border;
    // the bytes of the value also lie, one short, just before each place.
    const uint32_t kStart = 5, kStripe = DosSearchStripeSize(), kSize = 3 * kStripe + 1000;
    const std::string value = Bytes(0x04030201, 4);
    std::vector<uint32_t> places;
    for (uint32_t around : {kStart + kStripe / 4, kStart + kStripe, kStart + 2 * kStripe,
                            kStart + 3 * kStripe, kSize - 4})
        for (uint32_t at = around - 4; at <= around + 2 && at + 4 <= kSize; ++at)
            places.push_back(at);
    std::string filler(kSize, '\x55');
    for (uint32_t i = 0; i < kSize; i += 97)
        filler.replace(i, 3, value.substr(0, 3));
    for (int workers : {0, 3}) {
        SetDosSearchWorkers(workers);
        for (uint32_t at : places) {
            std::string bytes = filler;
            bytes.replace(at, 4, value);
            UseFile(bytes);
            SeekTo(kStart);
            traced().clear();
            EXPECT_TRUE(RunLine("44 $04030201")) << workers << " workers, at " << at;
            EXPECT_EQ(Position(), at) << workers << " workers";
            EXPECT_EQ(StatusLines(), std::vector<std::string>{"between"}) << at;
        }
        UseFile(filler);
        SeekTo(kStart);
        traced().clear();
        EXPECT_TRUE(RunLine("45 ZEBRA"));
        EXPECT_EQ(StatusLines(), std::vector<std::string>{"value not found"});
        EXPECT_EQ(Position(), kSize) << workers << " workers";
    }
    SetDosSearchWorkers(-1);
}

TEST_F(FindTest, AFileCutShortOrUnreadableDuringTheSearchEndsItCleanly) {
    // The file is read a stripe at a time; before the second read it is
    // cut, or that read fails.
    const uint32_t kStripe = DosSearchStripeSize(), kSize = 3 * kStripe;
    struct Case {
        uint32_t cut;  // 0: the read fails instead
        uint32_t valueAt;
        const char* status;
        uint32_t position;
    } cases[] = {
        {kStripe + 1000, 2 * kStripe, "value not found", kStripe + 1000},
        {kStripe, 2 * kStripe, "value not found", kStripe},
        {kStripe + 2, kStripe, "value not found", kStripe + 2},  // the value is cut in half
        {kStripe + 1000, kStripe + 996, "between", kStripe + 996},
        {10, 2 * kStripe, "value not found", kStripe},  // cut before the bytes read already
        {0, 2 * kStripe, "read error", 0},
    };
    SetDosSearchWorkers(0);
    for (const Case& c : cases) {
        std::string bytes(kSize, '\0');
        bytes.replace(c.valueAt, 4, Bytes(0x04030201, 4));
        UseFile(bytes);
        if (c.cut) {
            cutTo = c.cut;
            DosActAtNth(DosOperation::Read, 2, CutTheFile);
        } else {
            DosFailNth(DosOperation::Read, 2, DosFault::IoError);
        }
        traced().clear();
        EXPECT_TRUE(RunLine("44 $04030201")) << c.cut;
        EXPECT_EQ(StatusLines(), std::vector<std::string>{c.status}) << c.cut;
        if (c.cut) {
            EXPECT_EQ(Position(), c.position) << c.cut;
        }
        DosClearFaults();
    }
    SetDosSearchWorkers(-1);
}
