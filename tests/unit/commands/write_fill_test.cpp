#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.h"
#include "commands/fill_commands.h"
#include "commands/write_commands.h"
#include "dos/change_note.h"
#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"
#include "script/script_state.h"
#include "temp_value_marks.h"
#include "values/number_scan.h"
#include "workfile/working_change.h"
#include "workfile/working_file.h"
#include "working_file_fixture.h"

namespace fs = std::filesystem;

namespace {

// Eight distinct bytes: 0x1234 at 0 as a word, -2 at 4 as an integer.
const std::string kFileBytes("\x34\x12\x81\x7F\xFE\xFF\x10\x20", 8);

// The dialog lines of the trace: input dialogs, boxes and their answers.
std::vector<std::string> DialogLines() {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind("input ", 0) == 0 || line.rfind("box ", 0) == 0 ||
            line.rfind("answer: ", 0) == 0)
            out.push_back(line);
    return out;
}

std::string Report(std::string_view text) {
    return "Error in line:1\\x1A " + std::string(text);
}

// The bytes at 0 with the given ones written over them from at on.
std::string Patched(uint32_t at, const std::string& bytes, const std::string& base = kFileBytes) {
    std::string out = base;
    if (out.size() < at) out.resize(at, '\0');
    out.replace(at, std::min(bytes.size(), out.size() - at), bytes);
    return out;
}

}  // namespace

// GAME.DAT, opened as the working file in a fresh current directory;
// backups are off unless a test switches them on.
class WriteFillTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter();
        MakeFile("GAME.DAT", kFileBytes);
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
    }
    void TearDown() override {
        ScriptTest::TearDown();
        Leave();
    }
    // Runs a line that must end the script with a report, answering the
    // error box; returns the status lines.
    std::vector<std::string> RunFailing(std::string_view source, std::string_view events = "") {
        traced().clear();
        Events(std::string(events) + "await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine(source)) << source;
        EXPECT_TRUE(HeadlessEventsDone()) << source;
        return StatusLines();
    }
};

TEST_F(WriteFillTest, ValuesAreWrittenLittleEndianAsWideAsTheirType) {
    struct Case {
        uint32_t start;
        const char* line;
        std::string bytes;
    } cases[] = {
        {0, "90 $FF", "\xFF"},
        {1, "90 300", "\x2C"},  // cut to the byte: 44
        {2, "91 $ABCD", "\xCD\xAB"},
        {7, "91 258", std::string("\x02\x01", 2)},  // grows the file by one
        {3, "92 -1", "\xFF"},
        {3, "92 127", "\x7F"},
        {4, "93 -2", "\xFE\xFF"},
        {0, "93 $7FFF", "\xFF\x7F"},
        {2, "94 $12345678", "\x78\x56\x34\x12"},
        {0, "94 -2147483648", std::string("\x00\x00\x00\x80", 4)},
        {8, "94 1", std::string("\x01\x00\x00\x00", 4)},  // at the end
        {12, "90 9", "\x09"},                             // past the end: a gap of zeros
        {1, "95 Hi there", "Hi there"},
        {0, "95 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CloseWorkingFile());
        MakeFile("GAME.DAT", kFileBytes);
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
        SeekTo(c.start);
        MarkTempValue();
        traced().clear();
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_EQ(Position(), c.start + c.bytes.size()) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(c.start, c.bytes)) << c.line;
        EXPECT_EQ(scriptState.tempWord, 0xA5A5) << c.line;
        EXPECT_TRUE(traced().empty()) << c.line;
    }
}

TEST_F(WriteFillTest, TempWritesTheFieldOfTheType) {
    MarkTempValue();
    scriptState.tempString = "Zed";
    const struct {
        const char* line;
        std::string bytes;
    } cases[] = {
        {"90 <TEMP>", "\xA5"},     {"91 <TEMP>", "\xA5\xA5"},         {"92 <TEMP>", "\xA5"},
        {"93 <TEMP>", "\xA5\xA5"}, {"94 <TEMP>", "\xA5\xA5\xA5\xA5"}, {"95 <TEMP>", "Zed"},
    };
    for (const auto& c : cases) {
        SeekTo(1);
        RewriteWorkingFile(kFileBytes);
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(1, c.bytes)) << c.line;
        EXPECT_EQ(Position(), 1 + c.bytes.size()) << c.line;
    }
    // An empty string writes nothing and goes on.
    RewriteWorkingFile(kFileBytes);
    scriptState.tempString.clear();
    SeekTo(2);
    EXPECT_TRUE(RunLine("95 <TEMP>"));
    EXPECT_EQ(Position(), 2u);
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
}

TEST_F(WriteFillTest, BadValuesEndTheScriptAndWriteNothing) {
    struct Case {
        const char* line;
        const char* report;
    } cases[] = {
        {"90", "need value to write"}, {"94   ", "need value to write"},
        {"95", "need value to write"}, {"91 many", "conversion error"},
        {"93 -", "conversion error"},
    };
    for (const Case& c : cases) {
        SeekTo(2);
        EXPECT_EQ(RunFailing(c.line), std::vector<std::string>{Report(c.report)}) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes) << c.line;
        EXPECT_EQ(Position(), 2u) << c.line;
    }
}

TEST_F(WriteFillTest, EveryCommandNeedsAnOpenWorkingFile) {
    ASSERT_TRUE(DosClose(scriptState.workingFile));
    const char* lines[] = {"90 1",    "91 1",   "92 1",   "93 1",    "94 1",
                           "95 text", "96 8 x", "90 <?>", "240 1 1", "244 0 5"};
    for (const char* line : lines)
        EXPECT_EQ(RunFailing(line), std::vector<std::string>{Report("not opened any file")})
            << line;
}

TEST_F(WriteFillTest, AnUnwritableCurrentDirectoryStopsWritesButNotFills) {
    // A directory in the way keeps the probe file from being made.
    fs::create_directory(root + "/KAV.TMP");
    SeekTo(0);
    EXPECT_EQ(RunFailing("90 5"), std::vector<std::string>{Report("write error")});
    EXPECT_EQ(RunFailing("95 <TEMP>"), std::vector<std::string>{Report("write error")});
    EXPECT_EQ(RunFailing("96 2 Hi"), std::vector<std::string>{Report("write error")});
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
    traced().clear();
    EXPECT_TRUE(RunLine("240 2 7"));
    EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(0, "\x07\x07"));
    EXPECT_TRUE(traced().empty());
}

TEST_F(WriteFillTest, FillsWriteTheLowBytesCountTimes) {
    struct Case {
        uint32_t start;
        const char* line;
        std::string bytes;
    } cases[] = {
        {0, "240 3 $FF", "\xFF\xFF\xFF"},
        {1, "241 3 $1234", "\x34\x12\x34\x12\x34\x12"},
        {2, "242 2 -1", "\xFF\xFF"},
        {0, "243 2 -2", "\xFE\xFF\xFE\xFF"},
        {6, "244 2 $01020304", "\x04\x03\x02\x01\x04\x03\x02\x01"},
        {3, "240 1 300", "\x2C"},  // the line compiler cut it to the byte
        {4, "240 0 9", ""},
        {4, "241 -3 9", ""},
    };
    for (const Case& c : cases) {
        RewriteWorkingFile(kFileBytes);
        SeekTo(c.start);
        traced().clear();
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(c.start, c.bytes)) << c.line;
        EXPECT_EQ(Position(), c.start + c.bytes.size()) << c.line;
        EXPECT_TRUE(traced().empty()) << c.line;
    }
}

TEST_F(WriteFillTest, ALongFillRepeatsTheValueAcrossItsBlocks) {
    SeekTo(1);
    EXPECT_TRUE(RunLine("244 5000 $A1B2C3D4"));
    const std::string file = ReadHostFile("GAME.DAT");
    ASSERT_EQ(file.size(), 1u + 5000 * 4);
    EXPECT_EQ(file[0], kFileBytes[0]);
    for (size_t i = 1; i < file.size(); i += 4)
        ASSERT_EQ(file.substr(i, 4), "\xD4\xC3\xB2\xA1") << "at " << i;
}

TEST_F(WriteFillTest, FillFieldsThatAreNoNumbersFail) {
    // The line compiler lets no such line through, so the handler is run
    // directly.
    const char* fields[] = {
        "\xff"
        "5\xff",
        "3\xff"
        "x\xff",
        "many\xff"};
    for (const char* field : fields) {
        std::string args = field;
        EXPECT_EQ(FillValues(1, args), WriteCode::ConversionError);
        EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
    }
    std::string bad = "x";
    ParseLongInt(bad);  // a flag left by an earlier scan is not ours
    std::string args =
        "1\xff"
        "7\xff";
    EXPECT_EQ(FillValues(1, args), WriteCode::Done);
}

TEST_F(WriteFillTest, CodesHaveTheirTexts) {
    const struct {
        WriteCode code;
        const char* text;
    } cases[] = {
        {WriteCode::Done, ""},
        {WriteCode::NotOpen, ""},
        {WriteCode::NeedValue, "need value to write"},
        {WriteCode::ConversionError, "conversion error"},
        {WriteCode::ReadError, "read error"},
        {WriteCode::WriteError, "write error"},
        {WriteCode::UserBreak, "user break"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteCodeText(c.code), c.text) << int(c.code);
}

TEST_F(WriteFillTest, TheFirstChangeMakesTheBackupOnce) {
    scriptState.makeBackup = 1;
    ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
    SeekTo(3);
    traced().clear();
    EXPECT_TRUE(RunLine("90 $55"));
    EXPECT_EQ(ReadHostFile("GAME.BAK"), kFileBytes);
    EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(3, "\x55"));  // at the position before the copy
    EXPECT_EQ(Position(), 4u);
    EXPECT_TRUE(scriptState.backupDone);
    EXPECT_EQ(traced(), std::vector<std::string>{"window: Create backup"});

    traced().clear();
    EXPECT_TRUE(RunLine("241 1 $6666"));
    EXPECT_EQ(ReadHostFile("GAME.BAK"), kFileBytes);  // not copied again
    EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(3, "\x55\x66\x66"));
    EXPECT_TRUE(traced().empty());

    // Opened again, by its name or another one, the same file keeps the
    // copy of how it was before the run changed it.
    for (const char* name : {"GAME.DAT", "game.dat", "ALSO.DAT"}) {
        if (std::string(name) == "ALSO.DAT")
            fs::create_hard_link(root + "/GAME.DAT", root + "/ALSO.DAT");
        ASSERT_TRUE(OpenWorkingFile(name));
        EXPECT_FALSE(scriptState.backupDone);
        EXPECT_TRUE(RunLine("240 1 0"));
        EXPECT_EQ(ReadHostFile("GAME.BAK"), kFileBytes) << name;
        EXPECT_FALSE(HostExists("ALSO.BAK")) << name;
    }
    // Another file is backed up as ever.
    MakeFile("OTHER.DAT", "other");
    ASSERT_TRUE(OpenWorkingFile("OTHER.DAT"));
    EXPECT_TRUE(RunLine("240 1 0"));
    EXPECT_EQ(ReadHostFile("OTHER.BAK"), "other");
}

// A write or fill that fails part way, as on a full disk, leaves the file
// as it was: its old size and its old bytes.
TEST_F(WriteFillTest, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
    struct Case {
        uint32_t start;
        const char* line;
        DosFault fault;
        int fromLast;  // the failing write, counted back from the line's last
    } cases[] = {
        {6, "95 ABCDEFGHIJKL", DosFault::NoSpace, 0},  // over the end
        {7, "94 $11223344", DosFault::IoError, 0},
        {2, "94 $11223344", DosFault::IoError, 0},  // inside the file
        {4, "240 40000 7", DosFault::NoSpace, 1},   // the second of three blocks
        {6, "241 3 $0102", DosFault::NoSpace, 0},
    };
    for (const Case& c : cases) {
        // A run without faults counts the writes.
        RewriteWorkingFile(kFileBytes);
        SeekTo(c.start);
        DosClearFaults();
        ASSERT_TRUE(RunLine(c.line)) << c.line;
        const uint32_t writes = DosOperationCount(DosOperation::Write);
        RewriteWorkingFile(kFileBytes);
        SeekTo(c.start);
        DosClearFaults();
        DosFailNth(DosOperation::Write, writes - c.fromLast, c.fault);
        EXPECT_EQ(RunFailing(c.line), std::vector<std::string>{Report("write error")}) << c.line;
        DosClearFaults();
        EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes) << c.line;
        EXPECT_EQ(Position(), c.start) << c.line;
    }
}

// The open file erased or replaced under the runner: no write is taken for
// done, and the file now of that name is not touched.
// Skipped on Windows (tests/windows-skips.txt).
TEST_F(WriteFillTest, AWriteIntoAFileThatLostItsNameFails) {
    for (const char* line : {"90 1", "240 3 1"}) {
        for (bool replaced : {false, true}) {
            MakeFile("GAME.DAT", kFileBytes);
            fs::remove(root + "/GAME.BAK");
            scriptState.makeBackup = 1;
            scriptState.settledCount = 0;
            ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
            if (replaced) {
                MakeFile("NEW.DAT", "new file");
                fs::rename(root + "/NEW.DAT", root + "/GAME.DAT");
            } else {
                fs::remove(root + "/GAME.DAT");
            }
            EXPECT_EQ(RunFailing(line), std::vector<std::string>{Report("write error")})
                << replaced << " " << line;
            EXPECT_EQ(HostExists("GAME.DAT"), replaced) << line;
            if (replaced) {
                EXPECT_EQ(ReadHostFile("GAME.DAT"), "new file") << line;
            }
            // The backup is of the file that is open, whole.
            EXPECT_EQ(ReadHostFile("GAME.BAK"), kFileBytes) << replaced << " " << line;
        }
    }
}

// A file the run has created over an older one is no original: opened
// again and written, it does not replace the older file's backup.
TEST_F(WriteFillTest, AFileTheRunCreatedIsNotBackedUpLater) {
    scriptState.makeBackup = 1;
    MakeFile("GAME.BAK", "the original's copy");
    Events("await box Question\nkey Enter\n");
    ASSERT_TRUE(RunLine("12 GAME.DAT"));
    ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
    EXPECT_TRUE(RunLine("90 1"));
    EXPECT_EQ(ReadHostFile("GAME.BAK"), "the original's copy");
    EXPECT_EQ(ReadHostFile("GAME.DAT"), "\x01");
}

TEST_F(WriteFillTest, WithoutBackupsNoCopyIsMade) {
    scriptState.makeBackup = 0;
    SeekTo(2);
    EXPECT_TRUE(RunLine("90 1"));
    EXPECT_TRUE(RunLine("240 1 2"));
    EXPECT_FALSE(HostExists("GAME.BAK"));
    EXPECT_FALSE(scriptState.backupDone);
    EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(2, "\x01\x02"));
}

TEST_F(WriteFillTest, AFailedBackupIsShownAndTheChangeStillMade) {
    scriptState.makeBackup = 1;
    fs::create_directory(root + "/KAV.TMP");
    SeekTo(5);
    traced().clear();
    EXPECT_TRUE(RunLine("240 2 $AA"));
    EXPECT_EQ(StatusLines(), std::vector<std::string>{"Can't create backup file: write error"});
    EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(5, "\xAA\xAA"));
    EXPECT_EQ(Position(), 7u);
    EXPECT_FALSE(HostExists("GAME.BAK"));
    EXPECT_TRUE(scriptState.backupDone);  // not tried again
}

TEST_F(WriteFillTest, PromptedNumbersStartFromTheValueInTheFile) {
    // Typed keys go after the initial text; Backspaces take it away first.
    // An input line drops keys that wait while it handles one, so keys come
    // a little apart.
    const std::string rubOut4 =
        "key Backspace\nwait 10\nkey Backspace\nwait 10\nkey Backspace\nwait 10\n"
        "key Backspace\nwait 10\n";
    struct Case {
        uint32_t start;
        const char* line;
        std::string events;
        std::vector<std::string> dialog;
        std::string bytes;  // written at start
    } cases[] = {
        {0,
         "91 <?> 0 5000 Gold",
         "await input Gold\n" + rubOut4 + "type 123\nkey Enter\n",
         {"input Gold [0..5000]: 4660", "answer: 123"},
         std::string("\x7B\x00", 2)},
        {4,
         "93 <?> -10 10",
         "await input Give\nkey Backspace\nwait 10\ntype 7\nkey Enter\n",
         {"input Give in integer to write [-10..10]: -2", "answer: -7"},
         "\xF9\xFF"},
        // 1270 is cut to the short integer -10 before the range test.
        {3,
         "92 <?>",
         "await input Give\ntype 0\nkey Enter\n",
         {"input Give in short integer to write [-128..127]: 127", "answer: 1270"},
         "\xF6"},
        // 300 as a byte is 44.
        {2,
         "90 <?> 40 50 Level",
         "await input Level\n" + rubOut4 + "type 300\nkey Enter\n",
         {"input Level [40..50]: 129", "answer: 300"},
         "\x2C"},
        // More than 32 bits is refused; Yes asks again.
        {0,
         "94 <?> 1",
         "await input Give\ntype 9\nkey Enter\nawait box Question\nkey Enter\n"
         "await input Give\nkey Home\nwait 10\nkey Delete\nwait 10\nkey Enter\n",
         {"input Give in long integer to write [1..2147483647]: 2139165236", "answer: 21391652369",
          "box Question: Conversion error or value is out range! Repeat?", "answer: yes",
          "input Give in long integer to write [1..2147483647]: 2139165236", "answer: 139165236"},
         "\x34\x7E\x4B\x08"},
    };
    for (const Case& c : cases) {
        RewriteWorkingFile(kFileBytes);
        SeekTo(c.start);
        traced().clear();
        Events(c.events);
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
        EXPECT_EQ(DialogLines(), c.dialog) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(c.start, c.bytes)) << c.line;
        EXPECT_EQ(Position(), c.start + c.bytes.size()) << c.line;
    }
    // The field keeps the value read, not the one written.
    EXPECT_EQ(scriptState.tempLongInt, 2139165236);
    EXPECT_EQ(scriptState.tempWord, 4660);
}

TEST_F(WriteFillTest, APromptedWriteAtTheEndStartsFromZero) {
    MarkTempValue();
    SeekTo(8);
    Events("await input Give\ntype 7\nkey Enter\n");
    EXPECT_TRUE(RunLine("90 <?>"));
    EXPECT_EQ(DialogLines(),
              (std::vector<std::string>{"input Give in byte to write [0..255]: 0", "answer: 07"}));
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes + "\x07");
    EXPECT_EQ(scriptState.tempByte, 0);
    EXPECT_EQ(scriptState.tempWord, 0);
    EXPECT_EQ(scriptState.tempShortInt, 0);
    EXPECT_EQ(scriptState.tempInteger, 0);
    EXPECT_EQ(scriptState.tempLongInt, 0);
    EXPECT_EQ(scriptState.tempString, "marked");
}

TEST_F(WriteFillTest, GivingUpAtAPromptIsAUserBreak) {
    struct Case {
        const char* events;
        std::vector<std::string> dialog;
    } cases[] = {
        {"await input Count\nkey Esc\nawait box Question\nkey Enter\n",
         {"input Count [0..100]: 4660", "answer: cancel",
          "box Question: Nothing read! Are you sure exit?", "answer: yes"}},
        {"await input Count\nkey End\nwait 10\ntype 1\nkey Enter\nawait box Question\nkey N\n",
         {"input Count [0..100]: 4660", "answer: 46601",
          "box Question: Conversion error or value is out range! Repeat?", "answer: no"}},
        // No at the first question asks again; the empty answer then leaves.
        {"await input Count\nkey Esc\nawait box Question\nkey N\n"
         "await input Count\nkey Esc\nawait box Question\nkey Y\n",
         {"input Count [0..100]: 4660", "answer: cancel",
          "box Question: Nothing read! Are you sure exit?", "answer: no",
          "input Count [0..100]: 4660", "answer: cancel",
          "box Question: Nothing read! Are you sure exit?", "answer: yes"}},
    };
    for (const Case& c : cases) {
        SeekTo(0);
        EXPECT_EQ(RunFailing("91 <?> 0 100 Count", c.events),
                  std::vector<std::string>{Report("user break")});
        std::vector<std::string> dialog = DialogLines();
        dialog.resize(dialog.size() - 2);  // the error box and its answer
        EXPECT_EQ(dialog, c.dialog) << c.events;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
        EXPECT_EQ(Position(), 0u);
        EXPECT_EQ(scriptState.tempWord, 0x1234);
    }
}

TEST_F(WriteFillTest, APromptedReadShortOfItsBytesIsAReadError) {
    SeekTo(7);
    EXPECT_EQ(
        RunFailing("91 <?>", "await box Error\nkey Enter\n"),
        (std::vector<std::string>{Report("can't read word from the file "), Report("read error")}));
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
}

TEST_F(WriteFillTest, PromptedStringsAreCutToThirtyCharacters) {
    struct Case {
        const char* line;
        const char* events;
        std::string input;
        std::string bytes;
    } cases[] = {
        {"95 <?> Hero's name", "await input Hero\ntype Bo\nkey Enter\n",
         "input Hero's name [Max. 30 chars]: ", "Bo"},
        {"95 <?>", "await input Type\ntype abcdefghijklmnopqrstuvwxyz0123456789\nkey Enter\n",
         "input Type string to write [Max. 30 chars]: ", "abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const Case& c : cases) {
        RewriteWorkingFile(kFileBytes);
        MarkTempValue();
        SeekTo(1);
        traced().clear();
        Events(c.events);
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        ASSERT_FALSE(DialogLines().empty()) << c.line;
        EXPECT_EQ(DialogLines().front(), c.input) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(1, c.bytes)) << c.line;
        EXPECT_EQ(scriptState.tempString, "marked") << c.line;
    }
}

// 96 writes exactly its length: a shorter text gets zero bytes behind it,
// a longer one is cut, so that a fixed field is filled and no more.
TEST_F(WriteFillTest, AFixedTextFillsItsLengthExactly) {
    struct Case {
        uint32_t start;
        const char* line;
        const char* events;
        std::string input;  // the dialog's first line, when it asks
        std::string bytes;
    } cases[] = {
        {1, "96 5 Hi", "", "", std::string("Hi\0\0\0", 5)},
        {0, "96 3 ABCDEF", "", "", "ABC"},
        {2, "96 4 <TEMP>", "", "", std::string("Zed\0", 4)},
        {2, "96 2 <TEMP>", "", "", "Ze"},
        {6, "96 4 AB", "", "", std::string("AB\0\0", 4)},  // grows the file
        {1, "96 60 Hi", "", "", "Hi" + std::string(58, '\0')},
        {3, "96 0 Gone", "", "", ""},
        {1, "96 4 <?> New name", "await input New\ntype abcdefg\nkey Enter\n",
         "input New name [Max. 4 chars]: ", "abcd"},
        {0, "96 36 <?>", "await input Type\ntype abcdefghijklmnopqrstuvwxyz0123456789\nkey Enter\n",
         "input Type string to write [Max. 30 chars]: ",
         "abcdefghijklmnopqrstuvwxyz0123" + std::string(6, '\0')},
    };
    for (const Case& c : cases) {
        RewriteWorkingFile(kFileBytes);
        MarkTempValue();
        scriptState.tempString = "Zed";
        SeekTo(c.start);
        traced().clear();
        Events(c.events);
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
        const std::vector<std::string> dialog = DialogLines();
        EXPECT_EQ(dialog.empty() ? "" : dialog.front(), c.input) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), Patched(c.start, c.bytes)) << c.line;
        EXPECT_EQ(Position(), c.start + c.bytes.size()) << c.line;
        EXPECT_EQ(scriptState.tempString, "Zed") << c.line;
    }
    const struct {
        const char* line;
        const char* events;
        const char* report;
    } failures[] = {
        {"96 4", "", "need value to write"},
        {"96 4 <?>", "await input Type\nkey Esc\nawait box Question\nkey Enter\n", "user break"},
    };
    for (const auto& f : failures) {
        RewriteWorkingFile(kFileBytes);
        SeekTo(2);
        EXPECT_EQ(RunFailing(f.line, f.events), std::vector<std::string>{Report(f.report)})
            << f.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes) << f.line;
    }
    // The compiler writes the length as a number; the handler still refuses
    // one that is not.
    std::string args = "x\xffName\xff";
    EXPECT_EQ(WriteFixedText(args), WriteCode::ConversionError);
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
}

TEST_F(WriteFillTest, PromptBoundsThatAreNoNumbersFail) {
    // The line compiler always writes numbers there, so the handler is run
    // directly.
    std::string args =
        "<?>\xff"
        "x\xff"
        "5\xff"
        "Prompt\xff";
    EXPECT_EQ(WriteValue(1, args), WriteCode::ConversionError);
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes);
    EXPECT_TRUE(DialogLines().empty());
}

TEST_F(WriteFillTest, NothingIsWrittenPastTheLastPosition) {
    // A sparse file just short of 4 GiB.
    constexpr uint32_t kNearEnd = 0xFFFFFFFC;
    SeekTo(kNearEnd);
    ASSERT_TRUE(RunLine("90 1"));
    EXPECT_EQ(RunFailing("94 $01020304"), std::vector<std::string>{Report("write error")});
    uint32_t size = 0;
    ASSERT_TRUE(DosSize(scriptState.workingFile, size));
    EXPECT_EQ(size, kNearEnd + 1);
    // Of three words one would fit: the fill fails and writes none.
    EXPECT_EQ(RunFailing("241 3 $0102"), std::vector<std::string>{Report("write error")});
    ASSERT_TRUE(DosSize(scriptState.workingFile, size));
    EXPECT_EQ(size, kNearEnd + 1);
}

TEST_F(WriteFillTest, AFillMayEndAtTheLastPositionAndNotPastIt) {
    // Sparse files near 4 GiB: a fill whose end is the largest 32-bit size
    // is made; one that would end a byte later is refused whole.
    constexpr uint32_t kLast = 0xFFFFFFFF;
    struct Case {
        uint32_t at;
        const char* line;
        bool made;
    } cases[] = {
        {kLast - 4, "241 2 $0102", true}, {kLast - 3, "241 2 $0102", false},
        {kLast - 1, "240 1 $7F", true},   {kLast, "240 1 $7F", false},
        {kLast - 8, "244 2 -2", true},    {kLast - 7, "244 2 -2", false},
    };
    for (const Case& c : cases) {
        RewriteWorkingFile(kFileBytes);
        SeekTo(c.at);
        if (c.made) {
            traced().clear();
            Events("await box Error\nkey Enter\n");  // a failure is answered, and seen
            EXPECT_TRUE(RunLine(c.line)) << c.line << " at " << c.at;
            EXPECT_TRUE(StatusLines().empty()) << c.line << " at " << c.at;
        } else {
            EXPECT_EQ(RunFailing(c.line), std::vector<std::string>{Report("write error")})
                << c.line << " at " << c.at;
        }
        uint32_t size = 0;
        ASSERT_TRUE(DosSize(scriptState.workingFile, size)) << c.line << " at " << c.at;
        EXPECT_EQ(size, c.made ? kLast : uint32_t(kFileBytes.size())) << c.line << " at " << c.at;
        if (c.made) {
            EXPECT_EQ(Position(), kLast) << c.line;
            std::string tail(4, '\0');
            ASSERT_TRUE(DosSeek(scriptState.workingFile, kLast - 4));
            ASSERT_TRUE(DosRead(scriptState.workingFile, tail.data(), 4));
            const std::string expected = c.line[2] == '1'   ? std::string("\x02\x01\x02\x01", 4)
                                         : c.line[2] == '0' ? std::string("\0\0\0\x7F", 4)
                                                            : std::string("\xFE\xFF\xFF\xFF", 4);
            EXPECT_EQ(tail, expected) << c.line;
        }
    }
    RewriteWorkingFile(kFileBytes);
}

namespace {

// The folder of the test that the actions below work in.
std::string actionRoot;

// Another program moves the game file away and puts a new one at its name.
void MoveAwayAndReplace() {
    fs::rename(HostFsPath(actionRoot + "/GAME.DAT"), HostFsPath(actionRoot + "/MOVED.DAT"));
    std::ofstream(HostFsPath(actionRoot + "/GAME.DAT"), std::ios::binary) << "new file";
}

// Another program takes a second name of the note of a change, as an erase
// that fails would leave the note behind.
void LinkTheNote() {
    for (const auto& entry : fs::directory_iterator(HostFsPath(actionRoot))) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".KAV~", 0) == 0)
            fs::create_hard_link(entry.path(), HostFsPath(actionRoot + "/.KAV~BACKUP07.TMP"));
    }
}

// Another program cuts the game file short.
void CutTheGameFile() {
    fs::resize_file(HostFsPath(actionRoot + "/GAME.DAT"), 100);
}

}  // namespace

// A file cut short by another program while the old bytes of a change go
// into its note has no old bytes left to note: the change is not made.
// Skipped on Windows (tests/windows-skips.txt).
TEST_F(WriteFillTest, AFileCutShortWhileItsChangeIsNotedIsNotChanged) {
    actionRoot = root;
    RewriteWorkingFile(std::string(20000, 'a'));
    SeekTo(0);
    DosClearFaults();
    DosActAtNth(DosOperation::Read, 1, CutTheGameFile);
    EXPECT_EQ(RunFailing("240 10000 9"), std::vector<std::string>{Report("write error")});
    DosClearFaults();
    EXPECT_EQ(ReadHostFile("GAME.DAT"), std::string(100, 'a'));
}

// A change goes without a note only where the host writes it whole: inside
// one page of the file.
TEST(WorkingChangeTest, OnlyAWriteInsideOnePageGoesWithoutANote) {
    const struct {
        uint32_t place, count;
        bool fits;
    } cases[] = {
        {0, 0, true},    {4096, 0, true},  {0, 4096, true},           {4096, 4096, true},
        {4095, 1, true}, {4095, 2, false}, {1, 4096, false},          {0, 4097, false},
        {8190, 2, true}, {8191, 2, false}, {0xFFFFF000u, 4096, true}, {0xFFFFFFFFu, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsOneWrite(c.place, c.count), c.fits) << c.place << " " << c.count;
}

// The note is emptied before it is erased: a note that outlives its erase
// (here by a second name) puts nothing back over the change that stands.
TEST_F(WriteFillTest, ANoteLeftBehindByItsEraseUndoesNothing) {
    actionRoot = root;
    DosClearFaults();
    DosActAtNth(DosOperation::Erase, 1, LinkTheNote);
    ASSERT_TRUE(RunLine("240 5000 9"));  // across pages: the change is noted
    DosClearFaults();
    ASSERT_TRUE(fs::exists(HostFsPath(root + "/.KAV~BACKUP07.TMP")));
    CloseWorkingFile();
    DosRemoveOwnLeftovers(root + "/GAME.DAT");
    EXPECT_FALSE(fs::exists(HostFsPath(root + "/.KAV~BACKUP07.TMP")));
    EXPECT_EQ(ReadHostFile("GAME.DAT"), std::string(5000, '\x09'));
    ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
}

// A change whose old bytes cannot be kept, read back or noted, is not made.
TEST_F(WriteFillTest, AChangeWhoseOldBytesCannotBeKeptIsNotMade) {
    const struct {
        const char* line;
        DosOperation failing;
    } cases[] = {
        {"94 $11223344", DosOperation::Read},  // kept in memory
        {"240 5000 9", DosOperation::Open},    // noted beside the file
        {"240 5000 9", DosOperation::Read},
    };
    for (const auto& c : cases) {
        RewriteWorkingFile(kFileBytes);
        SeekTo(2);
        DosClearFaults();
        DosFailNth(c.failing, 1, DosFault::IoError);
        EXPECT_EQ(RunFailing(c.line), std::vector<std::string>{Report("write error")}) << c.line;
        DosClearFaults();
        EXPECT_EQ(ReadHostFile("GAME.DAT"), kFileBytes) << c.line;
        EXPECT_EQ(Position(), 2u) << c.line;
    }
}

// The game file moved away and a new file put at its name, before the
// change or while it is made: nothing is written before it, nothing taken
// for done after it, the moved file gets back its old bytes and size, and
// the new file is not touched. A short write, a short fill and a noted
// long one, each growing the file.
TEST_F(WriteFillTest, AGameFileMovedAwayAndReplacedIsNotChanged) {
    actionRoot = root;
    for (const char* line : {"95 ABCDEFGHIJKL", "241 3 $0102", "241 3000 $0102"}) {
        // A run on a fresh file counts the writes of the change. The file
        // is closed while the test writes it (on Windows the run holds it).
        CloseWorkingFile();
        MakeFile("GAME.DAT", kFileBytes);
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
        SeekTo(6);
        DosClearFaults();
        ASSERT_TRUE(RunLine(line)) << line;
        const uint32_t writes = DosOperationCount(DosOperation::Write);
        for (bool during : {false, true}) {
            const std::string where = std::string(line) + (during ? ", during" : ", before");
            CloseWorkingFile();
            fs::remove(HostFsPath(root + "/MOVED.DAT"));
            MakeFile("GAME.DAT", kFileBytes);
            ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
            SeekTo(6);
            DosClearFaults();
            if (during) {
                // Just before the change's last write.
                DosActAtNth(DosOperation::Write, writes, MoveAwayAndReplace);
            } else {
                MoveAwayAndReplace();
            }
            EXPECT_EQ(RunFailing(line), std::vector<std::string>{Report("write error")}) << where;
            if (!during) {
                EXPECT_EQ(DosOperationCount(DosOperation::Write), 0u) << where;
            }
            DosClearFaults();
            EXPECT_EQ(ReadHostFile("GAME.DAT"), "new file") << where;
            EXPECT_EQ(ReadHostFile("MOVED.DAT"), kFileBytes) << where;
            EXPECT_EQ(Position(), 6u) << where;
        }
    }
}

// A long change that fails part way, as on a full disk, is undone whole:
// a fill from inside the file to past its end, its last block cut in half,
// leaves the old bytes and the old size; the old bytes of the larger one
// go into its note and come back in several pieces.
TEST_F(WriteFillTest, ALongFillThatFailsPartWayIsUndoneWhole) {
    const struct {
        uint32_t size, start, count;
    } cases[] = {{30000, 10000, 50000}, {700000, 100000, 900000}};
    for (const auto& c : cases) {
        std::string old(c.size, '\0');
        for (size_t i = 0; i < old.size(); ++i)
            old[i] = char(i * 7 + i / 256 + i / 65536);
        const std::string line = "240 " + std::to_string(c.count) + " 9";
        RewriteWorkingFile(old);
        SeekTo(c.start);
        DosClearFaults();
        ASSERT_TRUE(RunLine(line));
        const uint32_t writes = DosOperationCount(DosOperation::Write);
        ASSERT_EQ(ReadHostFile("GAME.DAT"), Patched(c.start, std::string(c.count, '\x09'), old));
        RewriteWorkingFile(old);
        SeekTo(c.start);
        DosClearFaults();
        DosFailNth(DosOperation::Write, writes, DosFault::NoSpace);
        EXPECT_EQ(RunFailing(line), std::vector<std::string>{Report("write error")}) << c.size;
        DosClearFaults();
        EXPECT_TRUE(ReadHostFile("GAME.DAT") == old) << c.size;
        EXPECT_EQ(Position(), c.start);
    }
}

// A change a cut-off run left half made, with its note: opening the file
// puts it back; a file created over it is not touched by the note later.
TEST_F(WriteFillTest, ANoteLeftByACutOffRunIsPutBackBeforeTheFileIsUsed) {
    for (const char* line : {"10 GAME.DAT", "12 GAME.DAT"}) {
        DosClose(scriptState.workingFile);
        MakeFile("GAME.DAT", kFileBytes);
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
        DosFile note;
        std::string noteName;
        ASSERT_TRUE(DosCreateOwnTemporary(root + "/GAME.DAT", note, noteName));
        ASSERT_TRUE(DosWriteChangeNote(note, scriptState.workingFile, 8, 2, 6));
        SeekTo(2);
        ASSERT_TRUE(DosWrite(scriptState.workingFile, "half made change", 16));
        DosClose(note);
        DosClose(scriptState.workingFile);
        if (line[1] == '2') Events("await box Question\nkey Enter\n");  // Overwrite? Yes
        ASSERT_TRUE(RunLine(line)) << line;
        EXPECT_FALSE(fs::exists(HostFsPath(noteName))) << line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), line[1] == '0' ? kFileBytes : "") << line;
        EXPECT_TRUE(RunLine("90 9")) << line;
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
        EXPECT_EQ(ReadHostFile("GAME.DAT"), line[1] == '0' ? Patched(0, "\x09") : "\x09") << line;
    }
}
