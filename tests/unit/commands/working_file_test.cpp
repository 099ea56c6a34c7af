#include "workfile/working_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/file_commands.h"
#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/dos_volume.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"
#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "ui/screen.h"
#include "workfile/backup_copy.h"

namespace fs = std::filesystem;

namespace {

// Ends an argument in a command's argument string; a command with two arguments has one after
// each, even when the second is empty.
const std::string kSep = "\xff";

bool Traced(const std::string& line) {
    // The whole line must match, so a box is found only by its exact title and text, not by a part
    // of them.
    for (const std::string& seen : ScriptTest::traced())
        if (seen == line) return true;
    return false;
}

// Bytes that differ from block to block, so that a block copied twice or
// left out shows.
std::string Numbered(size_t size) {
    std::string bytes(size, '\0');
    // The factor 7 alone repeats every 256 bytes, which would make all 16384-byte blocks
    // identical. Adding i / 16384 shifts each block: byte 0 is 0, while byte 16384 is (114688 + 1)
    // & 0xFF = 1.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 16384) & 0xFF);
    return bytes;
}

}  // namespace

// A script state on the headless screen, in a fresh current directory that
// is removed afterwards.
class WorkingFileTest : public ScriptTest, public ScratchDirectory {
  public:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter();
    }
    void TearDown() override {
        DosLimitFreeSpace(kDosAnyRoom);
        ScriptTest::TearDown();
        Leave();
    }
    // Shrinks the heap budget so that just bytes are free.
    static void LeaveFree(uint32_t bytes) {
        HeapSetBudget(kDefaultHeapBudget);
        HeapSetBudget(kDefaultHeapBudget - HeapTotalFree() + bytes);
    }
    std::array<DosFile, 16> holders;  // other runs' holds on files
    void MakeReadOnly(const std::string& name) {
        fs::permissions(root + "/" + name, fs::perms::all, fs::perm_options::remove);
        fs::permissions(root + "/" + name, fs::perms::owner_read, fs::perm_options::add);
    }
    // Runs one command through the table; true when the script goes on.
    static bool Run(uint8_t command, const std::string& args) {
        std::string line = args;
        return DispatchCommand(ScriptCommands(), command, line);
    }
    // Opens name as the working file with backups switched on, as in a
    // fresh run (no file backed up yet).
    void OpenForBackup(const std::string& name) {
        scriptState.makeBackup = 1;
        scriptState.settledCount = 0;
        ASSERT_TRUE(OpenWorkingFile(name));
        ASSERT_TRUE(DosSeek(scriptState.workingFile, 3));
    }
};

// The name is trimmed and matched without regard to letter case, but fileName keeps the spelling
// the script gave. It is set even when the open fails, so that the report can name the missing
// file; an empty argument leaves it alone.
TEST_F(WorkingFileTest, OpenTakesTheNamedFileAtPositionZero) {
    struct Case {
        const char* args;
        bool opened;
        const char* fileName;  // afterwards
    } cases[] = {
        {"SAVE.DAT\xff", true, "SAVE.DAT"},  // found in any letter case
        {"  game.sav  \xff", true, "game.sav"},
        {"MISSING.DAT\xff", false, "MISSING.DAT"},
        {"sub\xff", false, "sub"},   // a directory is not a file
        {"\xff", false, "OLD.DAT"},  // empty: the name before stays for the report
    };
    MakeFile("old.dat", "old");
    MakeFile("save.dat", "save");
    MakeFile("game.sav", "game");
    fs::create_directory(root + "/sub");
    for (const Case& c : cases) {
        // Each round starts with another file open at position 2 and backupDone set, so that
        // closing, starting at 0 and clearing the flag all show as changes.
        ASSERT_TRUE(OpenWorkingFile("OLD.DAT"));
        ASSERT_TRUE(DosSeek(scriptState.workingFile, 2));
        scriptState.backupDone = true;
        std::string args = c.args;
        EXPECT_EQ(CmdOpenFile(args), c.opened ? 1 : 0) << c.args;
        EXPECT_EQ(scriptState.fileName, c.fileName) << c.args;
        EXPECT_FALSE(scriptState.backupDone) << c.args;
        // The old file is closed either way; a new one stands at 0.
        uint32_t position = 99;
        // A closed file has no position, so a false result here proves that the old file was
        // closed although no new one was opened.
        EXPECT_EQ(DosPosition(scriptState.workingFile, position), c.opened) << c.args;
        if (c.opened) {
            EXPECT_EQ(position, 0u) << c.args;
            DosClose(scriptState.workingFile);
        }
    }
}

// The game file's bytes go to the disk before it is closed for another:
// when that fails the command fails instead of going on as if they had.
TEST_F(WorkingFileTest, ClosingTheGameFileFlushesItFirst) {
    MakeFile("a.dat", "A");
    MakeFile("b.dat", "B");
    ASSERT_TRUE(Run(10, "a.dat" + kSep));
    // Armed only once a.dat is open, so the flush that fails is the one made while closing it for
    // b.dat.
    DosFailNth(DosOperation::Flush, 1, DosFault::IoError);
    std::string args = "b.dat" + kSep;
    EXPECT_EQ(CmdOpenFile(args), 0);
    EXPECT_EQ(DosOperationCount(DosOperation::Flush), 1u);
    DosClearFaults();
    // The failed flush leaves no file open: a.dat is closed all the same and b.dat is not opened.
    EXPECT_FALSE(DosIsOpen(scriptState.workingFile));
}

TEST_F(WorkingFileTest, OpeningAnotherFileClosesTheFirst) {
    MakeFile("a.dat", "A");
    MakeFile("b.dat", "B");
    ASSERT_TRUE(Run(10, "a.dat" + kSep));
    // POSIX hands out the lowest free descriptor, so a first file left open would force a
    // different number on the second.
    const intptr_t first = scriptState.workingFile.descriptor;
    ASSERT_TRUE(Run(10, "b.dat" + kSep));
    char byte = 0;
    ASSERT_TRUE(DosRead(scriptState.workingFile, &byte, 1));
    EXPECT_EQ(byte, 'B');
    // The first descriptor was given back, so the second open could reuse it.
    EXPECT_EQ(scriptState.workingFile.descriptor, first);
}

// Through the table a failure gives a status line with the script line and file name, then an
// error box, and Run returns false. An empty name falls back to the EARLIER.DAT already in
// fileName. The \\x1A in the expected text is four visible characters, since status lines spell
// out control bytes.
TEST_F(WorkingFileTest, FailuresReportTheirTextWithTheName) {
    struct Case {
        uint8_t command;
        const char* args;
        const char* status;
    } cases[] = {
        {10, "NOPE.DAT\xff", "Error in line:4\\x1A can't open the file NOPE.DAT"},
        {10, "\xff", "Error in line:4\\x1A can't open the file EARLIER.DAT"},
        {12, "\xff", "Error in line:4\\x1A can't created the file EARLIER.DAT"},
        {12, "no\\such\\dir.dat\xff",
         "Error in line:4\\x1A can't created the file no\\such\\dir.dat"},
        {13, "", "Error in line:4\\x1A can't read from the file EARLIER.DAT"},
    };
    for (const Case& c : cases) {
        traced().clear();
        scriptState.currentLine = 4;
        scriptState.fileName = "EARLIER.DAT";
        // Queued before Run, because the box has to be answered while the command is still in
        // progress.
        Events("await box Error\nkey Enter\n");
        EXPECT_FALSE(Run(c.command, c.args)) << c.args;
        EXPECT_EQ(StatusLines(), std::vector<std::string>{c.status}) << c.args;
        EXPECT_TRUE(Traced("box Error: Can't continue the script! Exit to the program."));
    }
}

// While a run holds a game file, another run that opens it is refused at
// once: the reason in the status area, then the command's own failure. The
// other run's hold is a second open of the file, as it is to the host.
TEST_F(WorkingFileTest, AGameFileAnotherRunHoldsIsRefusedAtOnce) {
    struct Case {
        uint8_t command;
        const char* events;  // before the error box
        const char* failure;
    } cases[] = {
        {10, "", "can't open the file GAME.DAT"},
        {11, "await selector\nwait 50\nkey Enter\nwait 10\n", "can't open the file GAME.DAT"},
        {12, "", "can't created the file GAME.DAT"},
    };
    MakeFile("GAME.DAT", "held game");
    DosFile other;
    ASSERT_TRUE(DosOpen("GAME.DAT", DosAccess::ReadWrite, other));
    for (const Case& c : cases) {
        traced().clear();
        scriptState.currentLine = 5;
        Events(std::string(c.events) + "await box Error\nkey Enter\n");
        EXPECT_FALSE(Run(c.command, c.command == 11 ? "*.DAT" + kSep : "GAME.DAT" + kSep))
            << int(c.command);
        EXPECT_EQ(StatusLines(),
                  (std::vector<std::string>{"File GAME.DAT is in use by another program",
                                            std::string("Error in line:5\\x1A ") + c.failure}))
            << int(c.command);
        EXPECT_FALSE(DosIsOpen(scriptState.workingFile)) << int(c.command);
        EXPECT_FALSE(Traced("window: Question")) << int(c.command);  // 12 asks nothing
    }
    EXPECT_EQ(ReadHostFile("GAME.DAT"), "held game");
    // Let go, the file opens, and this run holds it in turn; reading it is
    // left to anyone.
    ASSERT_TRUE(DosClose(other));
    ASSERT_TRUE(Run(10, "GAME.DAT" + kSep));
    EXPECT_EQ(DosTryOpen("GAME.DAT", DosAccess::ReadWrite, other), DosOpened::InUse);
    EXPECT_EQ(DosTryCreate("GAME.DAT", other), DosOpened::InUse);
    ASSERT_TRUE(DosOpen("GAME.DAT", DosAccess::ReadOnly, other));
    EXPECT_TRUE(DosClose(other));
    ASSERT_TRUE(CloseWorkingFile());
    ASSERT_TRUE(DosOpen("GAME.DAT", DosAccess::ReadWrite, other));
    EXPECT_TRUE(DosClose(other));
}

TEST_F(WorkingFileTest, ANameWithAZeroByteCannotBeOpenedNorCreated) {
    MakeFile("BIG", "big bytes");
    for (uint8_t command : {10, 12}) {
        traced().clear();
        scriptState.currentLine = 2;
        Events("await box Error\nkey Enter\n");
        // The explicit length 9 keeps the bytes after the zero; without it the string would end at
        // BIG. That is also the danger tested: a name cut at the zero would open the existing BIG,
        // or empty it on create.
        EXPECT_FALSE(Run(command, std::string("BIG\0.DAT\xff", 9))) << int(command);
        const std::string verb = command == 10 ? "can't open" : "can't created";
        EXPECT_EQ(StatusLines(), std::vector<std::string>{"Error in line:2\\x1A " + verb +
                                                          " the file BIG\\x00.DAT"});
        EXPECT_FALSE(DosIsOpen(scriptState.workingFile));
        EXPECT_EQ(ReadHostFile("BIG"), "big bytes");
    }
}

// With <?> as the first argument, the second is the dialog's prompt, and an empty one selects a
// default that differs between open and create. Esc makes the command return 0 and keeps the
// previous fileName.
TEST_F(WorkingFileTest, TheAskMarkerTakesTheNameFromTheInputDialog) {
    struct Case {
        uint8_t command;
        const char* args;
        const char* events;
        const char* input;  // the dialog's trace line
        int result;
        const char* fileName;
    } cases[] = {
        {10, "<?>\xff\xff", "type save.dat\nwait 10\nkey Enter", "input Type a file name: ", 1,
         "save.dat"},
        {10, "<?>\xffWhich save?\xff", "type SAVE.DAT\nwait 10\nkey Enter",
         "input Which save?: ", 1, "SAVE.DAT"},
        {10, "<?>\xffWhich save?\xff", "type save.dat\nwait 10\nkey Esc", "input Which save?: ", 0,
         "PREVIOUS"},
        {12, "<?>\xff\xff", "type new.dat\nwait 10\nkey Enter",
         "input Type a file name to create: ", 1, "new.dat"},
    };
    MakeFile("save.dat", "x");
    for (const Case& c : cases) {
        traced().clear();
        scriptState.fileName = "PREVIOUS";
        Events(std::string("await input\n") + c.events + "\n");
        std::string args = c.args;
        // Called directly, since a failure through the table would also put up the error box and
        // need another key for the Esc case.
        const int result = c.command == 10 ? CmdOpenFile(args) : CmdCreateFile(args);
        EXPECT_EQ(result, c.result) << c.args << " " << c.events;
        EXPECT_TRUE(Traced(c.input)) << c.input;
        EXPECT_EQ(scriptState.fileName, c.fileName) << c.events;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
    }
    EXPECT_TRUE(HostExists("new.dat"));
}

TEST_F(WorkingFileTest, CreateMakesAnEmptyFileAndNeedsNoBackup) {
    // Cleared first, so that the true value below can only come from the create command. A file
    // that was just made empty holds nothing worth a copy.
    scriptState.backupDone = false;
    ASSERT_TRUE(Run(12, "FRESH.DAT" + kSep));
    EXPECT_TRUE(scriptState.backupDone);
    EXPECT_TRUE(DosIsOpen(scriptState.workingFile));
    EXPECT_TRUE(HostExists("FRESH.DAT"));
    EXPECT_TRUE(ReadHostFile("FRESH.DAT").empty());
    EXPECT_TRUE(DosWrite(scriptState.workingFile, "xyz", 3));  // open for writing
}

TEST_F(WorkingFileTest, AnExistingFileIsReplacedOnlyAfterYes) {
    struct Case {
        const char* key;
        bool created;
        const char* content;  // of the file afterwards
    } cases[] = {{"Enter", true, ""}, {"n", false, "keep me"}};
    for (const Case& c : cases) {
        // Written anew each round, because the Enter case leaves the file empty.
        MakeFile("save.dat", "keep me");
        traced().clear();
        Events(std::string("await box Question\nkey ") + c.key + "\n");
        std::string args = "SAVE.DAT" + kSep;
        EXPECT_EQ(CmdCreateFile(args), c.created ? 1 : 0) << c.key;
        EXPECT_TRUE(Traced("box Question: File SAVE.DAT already exists!|Overwrite?"));
        EXPECT_TRUE(DosIsOpen(scriptState.workingFile)) << c.key;  // refused: stays open
        EXPECT_EQ(ReadHostFile("save.dat"), c.content) << c.key;
        // Where the host ignores letter case, SAVE.DAT and save.dat are one file and this check
        // would fail for no reason.
        if (kHostTellsCase) {
            EXPECT_FALSE(HostExists("SAVE.DAT")) << "the existing name is reused";
        }
        DosClose(scriptState.workingFile);
    }
}

TEST_F(WorkingFileTest, AReadOnlyFileIsNotCreatedOver) {
    MakeFile("locked.dat", "data");
    MakeReadOnly("locked.dat");
    std::string args = "locked.dat" + kSep;
    EXPECT_EQ(CmdCreateFile(args), 0);
    EXPECT_FALSE(DosIsOpen(scriptState.workingFile));
    EXPECT_EQ(ReadHostFile("locked.dat"), "data");
}

TEST_F(WorkingFileTest, SizeGoesIntoTempLongInt) {
    for (size_t size : {size_t(0), size_t(1), size_t(70000)}) {
        ASSERT_TRUE(CloseWorkingFile());  // held, it takes no other writer's bytes
        MakeFile("s.dat", std::string(size, 'q'));
        ASSERT_TRUE(OpenWorkingFile("s.dat"));
        DosSeek(scriptState.workingFile, 5);
        scriptState.tempLongInt = -1;
        EXPECT_TRUE(Run(13, ""));
        EXPECT_EQ(scriptState.tempLongInt, int32_t(size));
        uint32_t position = 0;
        EXPECT_TRUE(DosPosition(scriptState.workingFile, position));
        EXPECT_EQ(position, 5u);  // the size leaves the position
    }
}

TEST_F(WorkingFileTest, CommandsOnAClosedFileReportNotOpened) {
    scriptState.currentLine = 7;
    Events("await box Error\nkey Enter\n");
    // With no file open the guard itself reports the error and returns false; with one open, even
    // an empty one, it returns true and shows nothing.
    EXPECT_FALSE(RequireOpenFile());
    EXPECT_EQ(StatusLines(), std::vector<std::string>{"Error in line:7\\x1A not opened any file"});
    MakeFile("a.dat", "");
    ASSERT_TRUE(OpenWorkingFile("a.dat"));
    traced().clear();
    EXPECT_TRUE(RequireOpenFile());
    EXPECT_TRUE(traced().empty());
}

// Only the text after the last dot of the last path part counts as the extension: the dot in
// GAMES.V2 is ignored, slot.1.bak loses just .bak, and a leading dot as in .profile starts no
// extension. BAK in any letter case becomes BA~, as the copy would otherwise have the name of its
// own source.
TEST(BackupFileNameTest, ExtensionBecomesBakOrBaTilde) {
    const std::string longName(90, 'n');
    struct Case {
        std::string working, backup;
    } cases[] = {
        {"SAVE.DAT", "SAVE.BAK"},
        {"SAVE.BAK", "SAVE.BA~"},
        {"save.bak", "save.BA~"},
        {"save.Bak", "save.BA~"},
        {"SAVE.BA~", "SAVE.BAK"},
        {"SAVE", "SAVE.BAK"},
        {"SAVE.", "SAVE.BAK"},
        {"C:\\GAMES.V2\\SAVE", "C:\\GAMES.V2\\SAVE.BAK"},
        {"D:game.sav", "D:game.BAK"},
        {"/home/ann/games/slot.1.bak", "/home/ann/games/slot.1.BA~"},
        {".profile", ".profile.BAK"},
        {"C:\\" + longName + "\\" + longName + ".dat",
         "C:\\" + longName + "\\" + longName + ".BAK"},  // no DOS cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupFileName(c.working), c.backup) << c.working;
}

// A name shown with "?" for a letter the code page lacks names no file on
// Windows and another file on Linux: the backup takes the host's letters.
TEST(BackupFileNameTest, ANameShownWithAMissingLetterTakesTheHostsName) {
    struct Case {
        std::string working, hostPath, backup;
    } cases[] = {
        {"SAVE.DAT", "/games/save.dat", "SAVE.BAK"},
        {"A?O.DAT", "/games/a\xc3\xb1o.dat", "/games/a\xc3\xb1o.BAK"},
        {"A?O.BAK", "C:/games/A\xc3\x91O.BAK", "C:/games/A\xc3\x91O.BA~"},
        {"A?O.DAT", "", "A?O.BAK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingBackupName(c.working, c.hostPath), c.backup) << c.working;
}

TEST_F(WorkingFileTest, BackupCopiesBytesAndTimeAndLeavesTheScreen) {
    // 49252 bytes, three full blocks and a short one, so both the repeated step and the remainder
    // are covered.
    const std::string content = Numbered(3 * 16384 + 100);
    MakeFile("save.dat", content);
    MakeFile("SAVE.BAK", "an older backup");
    // About 400 days back, so a backup stamped with the current time cannot pass for one that took
    // over the source's time.
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(root + "/save.dat", stamp);
    OpenForBackup("save.dat");
    Pattern(240, 200, 400, 280);
    const std::vector<uint8_t> before = ScreenPixels();
    const uint32_t freeBefore = HeapTotalFree();

    // The argument decides where a failure is reported: true sends it to a status line, false to
    // an error box.
    CreateBackup(true);

    EXPECT_TRUE(scriptState.backupDone);
    EXPECT_TRUE(StatusLines().empty());
    EXPECT_TRUE(Traced("window: Create backup"));
    EXPECT_EQ(ReadHostFile("SAVE.BAK"), content);
    if (kHostTellsCase) {
        EXPECT_FALSE(HostExists("save.BAK"));  // the older backup's name is reused
    }
    // The source's own time, as exactly as the host keeps it (Windows
    // std::filesystem sets it to the second).
    EXPECT_EQ(fs::last_write_time(root + "/SAVE.BAK"), fs::last_write_time(root + "/save.dat"));
    EXPECT_LT(std::chrono::abs(fs::last_write_time(root + "/SAVE.BAK") - stamp),
              std::chrono::seconds(1));
    EXPECT_EQ(ReadHostFile("save.dat"), content);
    // CreateBackup uses this name to probe whether the folder can be written to, and has to remove
    // it again.
    EXPECT_FALSE(HostExists("KAV.TMP"));
    EXPECT_EQ(ScreenPixels(), before);
    EXPECT_EQ(HeapTotalFree(), freeBefore);
    uint32_t position = 0;
    ASSERT_TRUE(DosPosition(scriptState.workingFile, position));
    // The copy reads through the script's own handle, which therefore ends up at the end of the
    // file.
    EXPECT_EQ(position, content.size());                     // the caller seeks back
    EXPECT_TRUE(DosWrite(scriptState.workingFile, "!", 1));  // still open for writing
}

// Skipped on Windows (tests/windows-skips.txt).
TEST_F(WorkingFileTest, ABackupNameLinkedToTheGameFileLeavesTheGameFileWhole) {
    MakeFile("save.dat", "GAMEDATA");
    // Writing through this link would overwrite the very file being copied. The finished copy is
    // renamed onto the name instead, which replaces the link with a regular file and leaves its
    // target alone.
    fs::create_symlink("save.dat", root + "/save.BAK");
    OpenForBackup("save.dat");
    CreateBackup(true);
    EXPECT_EQ(ReadHostFile("save.dat"), "GAMEDATA");
    EXPECT_FALSE(fs::is_symlink(root + "/save.BAK"));
    EXPECT_EQ(ReadHostFile("save.BAK"), "GAMEDATA");
    EXPECT_FALSE(HostExists("save.BAK$"));  // the copy's passing name is gone
}

// The fixed names of the runner's own copies, and a folder's names with them.
static std::string Slot(size_t i) {
    // Pads to two digits: 3 gives .KAV~BACKUP03.TMP and 12 gives .KAV~BACKUP12.TMP.
    return ".KAV~BACKUP" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".TMP";
}

static std::vector<std::string> SlotsAnd(std::vector<std::string> names) {
    for (size_t i = 0; i < 16; ++i)
        names.push_back(Slot(i));
    std::sort(names.begin(), names.end());
    return names;
}

// What a run cut off while it copied leaves: a file under the runner's
// own name, made by the runner and held by no one.
static void MakeLeftover(const std::string& root, const std::string& bytes) {
    DosFile own;
    std::string name;
    ASSERT_TRUE(DosCreateOwnTemporary(root + "/GAME.BAK", own, name));
    ASSERT_TRUE(DosWrite(own, bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(DosClose(own));
}

// The copy is made under a name of the runner's own and takes only the
// backup's name: no other file in the folder is opened, replaced or erased,
// links are not followed, and only leftovers that are provably a cut-off
// run's go, whatever bears the runner's names besides.
TEST_F(WorkingFileTest, TheBackupTouchesNoNameButItsOwn) {
    struct Case {
        const char* name;
        const char* game;
        void (*prepare)(WorkingFileTest& t);
        const char* backup;
        std::vector<std::string> after;                // the folder's names afterwards
        void (*opened)(WorkingFileTest& t) = nullptr;  // once the game file is open
    } cases[] = {
        {"game file ends in $", "SAVE.BAK$", nullptr, "SAVE.BAK", {"SAVE.BAK", "SAVE.BAK$"}},
        {"in any case", "save.bak$", nullptr, "save.BAK", {"save.BAK", "save.bak$"}},
        {"an unrelated $ file",
         "GAME.DAT",
         [](WorkingFileTest& t) { t.MakeFile("GAME.BAK$", "someone's"); },
         "GAME.BAK",
         {"GAME.BAK", "GAME.BAK$", "GAME.DAT"}},
#ifndef _WIN32  // links need rights on Windows that a player seldom has
        {"a link at the old passing name",
         "GAME.DAT",
         [](WorkingFileTest& t) { fs::create_symlink("GAME.DAT", t.root + "/GAME.BAK$"); },
         "GAME.BAK",
         {"GAME.BAK", "GAME.BAK$", "GAME.DAT"}},
#endif
        {"a cut-off run's copy",
         "GAME.DAT",
         [](WorkingFileTest& t) { MakeLeftover(t.root, "half a copy"); },
         "GAME.BAK",
         {"GAME.BAK", "GAME.DAT"}},
        {"a copy cut off after the game file was opened",
         "GAME.DAT",
         nullptr,
         "GAME.BAK",
         {"GAME.BAK", "GAME.DAT"},
         [](WorkingFileTest& t) { MakeLeftover(t.root, "half a copy"); }},
        {"a copy being made",
         "GAME.DAT",
         [](WorkingFileTest& t) {
             std::string name;
             ASSERT_TRUE(DosCreateOwnTemporary(t.root + "/GAME.BAK", t.holders[0], name));
         },
         "GAME.BAK",
         {".KAV~BACKUP00.TMP", "GAME.BAK", "GAME.DAT"}},
        {"an unrelated file of the runner's name",
         "GAME.DAT",
         [](WorkingFileTest& t) { t.MakeFile(".KAV~BACKUP03.TMP", "someone's"); },
         "GAME.BAK",
         {".KAV~BACKUP03.TMP", "GAME.BAK", "GAME.DAT"}},
        {"a game file of the runner's name",
         ".KAV~BACKUP00.TMP",
         nullptr,
         ".KAV~BACKUP00.BAK",
         {".KAV~BACKUP00.BAK", ".KAV~BACKUP00.TMP"}},
        {"a cut-off run's copy opened as the game file",
         ".KAV~BACKUP00.TMP",
         [](WorkingFileTest& t) {
             fs::remove(t.root + "/.KAV~BACKUP00.TMP");
             MakeLeftover(t.root, "GAMEDATA");
         },
         ".KAV~BACKUP00.BAK",
         {".KAV~BACKUP00.BAK", ".KAV~BACKUP00.TMP"}},
        // Only with every fixed name taken is a fresh name made, and looked
        // for: a leftover of such a name goes, a file another made stays.
        {"every fixed name in use", "GAME.DAT",
         [](WorkingFileTest& t) {
             for (size_t i = 0; i < t.holders.size(); ++i) {
                 const std::string name = Slot(i);
                 t.MakeFile(name, "someone's");
                 ASSERT_TRUE(DosTakeLock(t.root + "/" + name, t.holders[i]));
             }
             MakeLeftover(t.root, "half a copy");
             t.MakeFile(".KAV~ABCD1234.TMP", "someone's");
         },
         "GAME.BAK", SlotsAnd({".KAV~ABCD1234.TMP", "GAME.BAK", "GAME.DAT"})},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directory(root);
        MakeFile(c.game, "GAMEDATA");
        if (c.prepare) c.prepare(*this);
        OpenForBackup(c.game);
        if (c.opened) c.opened(*this);
        CreateBackup(true);
        EXPECT_TRUE(StatusLines().empty()) << c.name;
        EXPECT_EQ(ReadHostFile(c.game), "GAMEDATA") << c.name;
        EXPECT_EQ(ReadHostFile(c.backup), "GAMEDATA") << c.name;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.after) << c.name;
        if (fs::exists(root + "/GAME.BAK$")) {
            EXPECT_EQ(ReadHostFile("GAME.BAK$"),
                      fs::is_symlink(root + "/GAME.BAK$") ? "GAMEDATA" : "someone's")
                << c.name;
        }
        // The backup is a file as any other: it carries no mark of the
        // runner's (a name with a leading dot is the host's to hide).
        uint8_t attributes = 0;
        EXPECT_TRUE(DosGetAttributes(root + "/" + c.backup, attributes)) << c.name;
        EXPECT_EQ(attributes & kDosSystem, 0) << c.name;
        EXPECT_EQ(fs::status(root + "/" + c.backup).permissions() & fs::perms::sticky_bit,
                  fs::perms::none)
            << c.name;
        for (DosFile& holder : holders)
            if (DosIsOpen(holder)) DosClose(holder);
        // What others made under the runner's names keeps its bytes.
        for (const char* other : {".KAV~BACKUP03.TMP", ".KAV~ABCD1234.TMP"}) {
            if (fs::exists(root + "/" + other)) {
                EXPECT_EQ(ReadHostFile(other), "someone's") << c.name << " " << other;
            }
        }
        DosClose(scriptState.workingFile);
    }
}

TEST_F(WorkingFileTest, BackupOfABakFileGoesToBaTilde) {
    MakeFile("save.bak", "old one");
    OpenForBackup("save.bak");
    CreateBackup(true);
    EXPECT_EQ(ReadHostFile("save.BA~"), "old one");
    EXPECT_EQ(ReadHostFile("save.bak"), "old one");
}

// A file of any size is copied whole when the backup's volume has room for
// the copy; one it has no room for is never begun, so that a full disk
// gets no half copy and an older backup stays.
TEST_F(WorkingFileTest, ABackupOfAnySizeIsMadeWhenItsVolumeHasRoom) {
    constexpr size_t kMiB = 1048576;
    struct Case {
        size_t size;
        uint64_t room;  // free on the volume, as the seam makes it
        bool copied;
    } cases[] = {
        {0, kDosAnyRoom, true},
        {kMiB, kDosAnyRoom, true},
        {kMiB + 1, kDosAnyRoom, true},
        {3 * kMiB + 12345, kDosAnyRoom, true},  // many windows, a short one last
        {3 * kMiB, 3 * kMiB, true},             // just fits
        {3 * kMiB, 3 * kMiB - 1, false},        // a byte short
        {100, 0, false},                        // a full disk
        {0, 0, true},                           // nothing to copy fits anywhere
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.size) + " in " + std::to_string(c.room);
        fs::remove_all(root);
        fs::create_directory(root);
        traced().clear();
        const std::string bytes = Numbered(c.size);
        MakeFile("big.dat", bytes);
        MakeFile("big.BAK", "an older backup");
        DosLimitFreeSpace(c.room);
        OpenForBackup("big.dat");
        CreateBackup(true);
        EXPECT_TRUE(scriptState.backupDone) << what;
        // Compared without printing megabytes when they differ.
        const std::string backup = ReadHostFile("big.BAK");
        EXPECT_TRUE(backup == (c.copied ? bytes : "an older backup"))
            << what << ": " << backup.size() << " bytes";
        if (c.copied) {
            EXPECT_TRUE(StatusLines().empty()) << what;
        } else {
            EXPECT_EQ(StatusLines(),
                      std::vector<std::string>{"Can't create backup file: file too big"})
                << what;
            EXPECT_FALSE(Traced("window: Create backup")) << what;
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"big.BAK", "big.dat"})) << what;
        DosClose(scriptState.workingFile);
    }
}

// The bar moves as the copy goes on, and the window is brought up to date
// after every part of it, not only when the copy is done.
TEST_F(WorkingFileTest, ALargeBackupMovesItsBarAndKeepsTheWindowUpToDate) {
    static std::vector<int> bars;  // the bar's width at each refresh
    bars.clear();
    static std::vector<int> column;  // x 300, y 210 to 270, at the last refresh
    static std::vector<int> row;     // y 250, x 260 to 370, at the last refresh
    static Backend watched;          // the platform keeps it until the fixture stops it
    watched = HeadlessBackend();
    watched.refresh = [] {
        int width = 0;
        while (width < 110 && GetPixel(265 + width, 250) == 4)
            ++width;
        bars.push_back(width);
        column.clear();
        for (int y = 210; y <= 270; ++y)
            column.push_back(GetPixel(300, y));
        row.clear();
        for (int x = 260; x <= 370; ++x)
            row.push_back(GetPixel(x, 250));
    };
    ASSERT_TRUE(PlatformStartWith(watched));
    TraceSetObserverChain();
    MakeFile("big.dat", Numbered(3 * 1048576));
    OpenForBackup("big.dat");
    CreateBackup(true);
    EXPECT_TRUE(StatusLines().empty());
    ASSERT_GE(bars.size(), 3u);
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_LT(bars.front(), 50);
    EXPECT_EQ(bars.back(), 100);
    // The window's black outline at 216 and 264, the bar from 247 to 253.
    ASSERT_EQ(column.size(), 61u);
    EXPECT_EQ(column[216 - 210], 0);
    EXPECT_EQ(column[264 - 210], 0);
    for (int y = 246; y <= 254; ++y)
        EXPECT_EQ(column[y - 210] == 4, y >= 247 && y <= 253) << y;
    // The bar's frame: light at 262, dark at 367, the full bar between.
    ASSERT_EQ(row.size(), 111u);
    EXPECT_EQ(row[261 - 260], 7);
    EXPECT_EQ(row[262 - 260], 15);
    EXPECT_EQ(row[263 - 260], 7);
    EXPECT_EQ(row[367 - 260], 8);
    EXPECT_EQ(row[368 - 260], 7);
    EXPECT_EQ(fs::file_size(root + "/big.BAK"), 3u * 1048576);
}

// Skipped on Windows (tests/windows-skips.txt).
TEST_F(WorkingFileTest, BackupFailuresAreReportedAndTheScreenComesBack) {
    struct Case {
        const char* name;
        void (*prepare)(WorkingFileTest& test);
        const char* failure;
    } cases[] = {
        {"probe",
         [](WorkingFileTest& t) {
             t.MakeFile("KAV.TMP", "");
             t.MakeReadOnly("KAV.TMP");
         },
         "write error"},
        {"rewind", [](WorkingFileTest&) { DosFailNth(DosOperation::Seek, 1, DosFault::IoError); },
         "reset file error"},
        {"memory", [](WorkingFileTest&) { LeaveFree(16383); }, "not memory"},
        {"area memory", [](WorkingFileTest&) { LeaveFree(16384 + 100); }, "not memory"},
        {"backup file",
         [](WorkingFileTest& t) {
             t.MakeFile("w.BAK", "older");
             t.MakeReadOnly("w.BAK");
         },
         "creating backup file error"},
        // Failures once the copy has a file of its own.
        {"copy write",
         [](WorkingFileTest&) { DosFailNth(DosOperation::Write, 1, DosFault::NoSpace); },
         "write error"},
        {"copy flush",
         [](WorkingFileTest&) { DosFailNth(DosOperation::Flush, 1, DosFault::IoError); },
         "write error"},
        {"copy rename",
         [](WorkingFileTest&) { DosFailNth(DosOperation::Rename, 1, DosFault::AccessDenied); },
         "creating backup file error"},
    };
    for (const Case& c : cases) {
        // A file made read-only by an earlier case cannot simply be written over, so these are
        // deleted first.
        fs::remove(root + "/KAV.TMP");
        fs::remove(root + "/w.BAK");
        fs::remove(root + "/moved");
        MakeFile("w.dat", "working bytes");
        OpenForBackup("w.dat");
        traced().clear();
        // Runs after the file is opened and positioned, so the first seek to fail is the backup's
        // own rewind and not the one in OpenForBackup.
        c.prepare(*this);
        // Taken after prepare, which may have changed the budget; equal values afterwards show
        // that each failure path gives back what it allocated.
        const uint32_t freeBefore = HeapTotalFree();

        CreateBackup(true);

        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{std::string("Can't create backup file: ") + c.failure})
            << c.name;
        EXPECT_TRUE(scriptState.backupDone) << c.name;
        EXPECT_EQ(HeapTotalFree(), freeBefore) << c.name;
        // A fault that was not reached must not strike the next case while it opens its file.
        DosClearFaults();
        // Nothing was copied: no backup file, or the older one untouched.
        if (std::string(c.name) == "backup file") {
            EXPECT_EQ(ReadHostFile("w.BAK"), "older");
        } else {
            EXPECT_FALSE(HostExists("w.BAK")) << c.name;
        }
        // And no copy is left under a name of its own.
        std::set<std::string> expected = {"w.dat"};
        if (std::string(c.name) == "probe") expected.insert("KAV.TMP");
        if (std::string(c.name) == "backup file") expected.insert("w.BAK");
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, expected) << c.name;
        // The small budget from the memory cases would otherwise starve the cases after them.
        HeapSetBudget(kDefaultHeapBudget);
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
    }
}

TEST_F(WorkingFileTest, AFailureInTheProgressWindowShowsTheErrorBoxOverTheOldScreen) {
    MakeFile("w.dat", "working bytes");
    MakeFile("w.BAK", "older");
    MakeReadOnly("w.BAK");
    OpenForBackup("w.dat");
    Pattern(240, 200, 400, 280);
    const std::vector<uint8_t> before = ScreenPixels();
    Events("await box Error\nkey Enter\n");
    CreateBackup(false);
    EXPECT_TRUE(StatusLines().empty());
    EXPECT_TRUE(Traced("window: Create backup"));
    EXPECT_TRUE(Traced("box Error: Can't create backup file: creating backup file error"));
    // Both the progress window and the box drawn after it must be gone, with the pixels beneath
    // them restored.
    EXPECT_EQ(ScreenPixels(), before);
}

// Both refusals are silent: no window, no report and no file. backupDone stays false as well,
// unlike after a failed attempt, which sets it.
TEST_F(WorkingFileTest, NoBackupWhenSwitchedOffOrNoFileIsOpen) {
    MakeFile("save.dat", "bytes");
    scriptState.makeBackup = 0;
    ASSERT_TRUE(OpenWorkingFile("save.dat"));
    CreateBackup(true);
    EXPECT_FALSE(scriptState.backupDone);
    EXPECT_FALSE(HostExists("save.BAK"));
    DosClose(scriptState.workingFile);

    scriptState.makeBackup = 1;
    CreateBackup(false);
    EXPECT_FALSE(scriptState.backupDone);
    EXPECT_FALSE(HostExists("save.BAK"));
    EXPECT_TRUE(traced().empty());
}

TEST_F(WorkingFileTest, OpeningAgainAllowsANewBackup) {
    MakeFile("save.dat", "bytes");
    ASSERT_TRUE(Run(10, "save.dat" + kSep));
    scriptState.backupDone = true;
    // The same name again still counts as a new open, so the flag is cleared even though the file
    // did not change.
    ASSERT_TRUE(Run(10, "save.dat" + kSep));
    EXPECT_FALSE(scriptState.backupDone);
}

// The trimmed mask goes into fileName first and is replaced once a file is chosen. Esc therefore
// leaves *.SAV there, while a chosen file that cannot be opened is reported under its own name.
TEST_F(WorkingFileTest, SelectOpensTheChosenFileOrReportsWhy) {
    struct Case {
        const char* key;
        bool readOnly;
        bool goesOn;
        const char* status;  // the report, or empty
        const char* fileName;
    } cases[] = {
        {"Enter", false, true, "", "SLOT1.SAV"},
        {"Esc", false, false, "Error in line:3\\x1A not selected file", "*.SAV"},
        {"Enter", true, false, "Error in line:3\\x1A can't open the file SLOT1.SAV", "SLOT1.SAV"},
    };
    for (const Case& c : cases) {
        fs::remove(root + "/SLOT1.SAV");
        MakeFile("SLOT1.SAV", "slot");
        if (c.readOnly) MakeReadOnly("SLOT1.SAV");
        traced().clear();
        scriptState.currentLine = 3;
        // Set beforehand to show that the command clears it even when the selection is cancelled
        // or the open fails.
        scriptState.backupDone = true;
        // Only the failing cases get a key for the error box, which follows the selector after
        // either Esc or a refused open.
        Events(std::string("await selector\nwait 50\nkey ") + c.key + "\nwait 10\n" +
               (c.goesOn ? "" : "await box Error\nkey Enter\n"));
        EXPECT_EQ(Run(11, "  *.SAV  " + kSep), c.goesOn) << c.key;
        EXPECT_EQ(DosIsOpen(scriptState.workingFile), c.goesOn) << c.key;
        EXPECT_EQ(scriptState.fileName, c.fileName) << c.key;
        EXPECT_FALSE(scriptState.backupDone) << c.key;
        const std::vector<std::string> status = StatusLines();
        EXPECT_EQ(status.empty() ? "" : status[0], c.status) << c.key;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        // Gives write access back after the read-only case, so that the file can be replaced or
        // removed normally.
        fs::permissions(root + "/SLOT1.SAV", fs::perms::owner_write, fs::perm_options::add);
    }
}

namespace {

std::string sweptRoot;

// Another run, started beside the game file, clears what cut-off runs
// left in its folder.
void SweepAsAnotherRun() {
    DosRemoveOwnLeftovers(sweptRoot + "/GAME.BAK");
}

}  // namespace

// The copy being written is held by the run that writes it: another run
// sweeping the folder for leftovers meanwhile leaves it, and the backup is
// made whole.
TEST_F(WorkingFileTest, TheCopyBeingMadeIsHeldAgainstAnotherRunsSweep) {
    sweptRoot = root;
    MakeFile("GAME.DAT", "GAMEDATA");
    OpenForBackup("GAME.DAT");
    DosActAtNth(DosOperation::Write, 1, SweepAsAnotherRun);
    CreateBackup(true);
    DosClearFaults();
    EXPECT_TRUE(StatusLines().empty());
    EXPECT_EQ(ReadHostFile("GAME.BAK"), "GAMEDATA");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GAME.BAK", "GAME.DAT"}));
}

// More files backed up in one run than the run notes: the first 64 keep
// their backups of the originals when opened again and changed, and
// noting more touches nothing else of the run's state.
TEST_F(WorkingFileTest, MoreFilesBackedUpThanTheRunNotes) {
    constexpr int kFiles = 70;
    scriptState.makeBackup = 1;
    scriptState.settledCount = 0;
    scriptState.tempByte = 0x5A;
    scriptState.currentLine = 1234;
    auto name = [](int i) { return "F" + std::to_string(i) + ".DAT"; };
    for (int i = 0; i < kFiles; ++i) {
        MakeFile(name(i), "original " + std::to_string(i));
        ASSERT_TRUE(OpenWorkingFile(name(i)));
        CreateBackup(true);
        const std::string changed = "changed " + std::to_string(i);
        ASSERT_TRUE(DosSeek(scriptState.workingFile, 0));
        ASSERT_TRUE(DosWrite(scriptState.workingFile, changed.data(), uint32_t(changed.size())));
    }
    EXPECT_EQ(scriptState.tempByte, 0x5A);
    EXPECT_EQ(scriptState.currentLine, 1234);
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(OpenWorkingFile(name(i)));
        CreateBackup(true);
        EXPECT_EQ(ReadHostFile("F" + std::to_string(i) + ".BAK"), "original " + std::to_string(i))
            << i;
    }
    DosClose(scriptState.workingFile);
    EXPECT_TRUE(StatusLines().empty());
}
