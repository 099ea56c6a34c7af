#include "ui/file_selector.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "dos_fixture.h"
#include "events.h"
#include "headless_fixture.h"
#include "platform/backend.h"
#include "platform/heap.h"
#include "platform/trace.h"
#include "shot_reader.h"
#include "ui/button.h"
#include "ui/file_selector_lists.h"
#include "ui/font.h"
#include "ui/list_box.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"
#include "ui/window.h"

using namespace std::literals;

namespace {

// The window's place on the 640 x 480 screen.
constexpr int X = 142, Y = 97, W = 356, H = 286;

// Opens the mask field empty with a right click on it and types text into
// it; Enter ends the edit.
std::string TypedMask(std::string_view text) {
    return "move 342 137\nwait 10\npress right\nwait 20\nrelease right\nwait 30\ntype " +
           std::string(text) + "\nwait 30\n" + Key("Enter");
}
// The middle of row r of the file list (x of the list given), in its click zone.
int RowY(int r) {
    return Y + 84 + 15 * (r - 1) + 6;
}
constexpr int kFileX = X + 50, kDirX = X + 200, kDriveX = X + 310;
const std::string kOk = Click(X + 65, Y + H - 30);
const std::string kCancel = Click(X + W - 65, Y + H - 30);

// Sets a file's modification time to a local date and time.
void SetTime(const std::string& path, int year, int month, int day, int hour, int minute,
             int second) {
    std::tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const time_t when = std::mktime(&local);
    utimbuf times = {when, when};
    utime(path.c_str(), &times);
}

}  // namespace

// Trace lines written while a test runs, passed on to the headless
// backend's observer so that its awaits still see them.
std::vector<std::string> traced;
TraceObserver forwardTrace = nullptr;
void RecordTrace(std::string_view line) {
    traced.emplace_back(line);
    if (forwardTrace) forwardTrace(line);
}

// A headless screen over a fresh host directory tree that is the current
// directory: files in mixed case, a name without a dot, a hidden file,
// subdirectories. Drives and current directories start afresh afterwards.
class FileSelectorTest : public HeadlessTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Enter("selector");
        MakeFile("save.dat", std::string(1234, 'x'));
        MakeFile("Game1.SAV");
        MakeFile("game2.sav");
        MakeFile("README");
        MakeFile("notes.txt");
        MakeFile(".hidden");
        MakeFile("GAMES/slot1.sav");
        MakeFile("GAMES/Slot2.SAV");
        MakeFile("GAMES/other.dat");
        MakeFile("saves/old.sav");
        MakeDirectory(".cfg");
        Pattern(0, 0, 639, 479);
        background = ScreenPixels();
        traced.clear();
        forwardTrace = TraceCurrentObserver();
        TraceSetObserver(RecordTrace);
    }
    // The selector puts back what it covered.
    void TearDown() override {
        EXPECT_EQ(ScreenPixels(), background);
        EXPECT_EQ(PressedButtonId(), 0);
        TraceSetObserver(forwardTrace);
        Leave();
        HeadlessTest::TearDown();
    }
    // Maps drives afresh (HALVANE_DRIVES) and makes path current.
    void MapDrives(const std::string& setting, const std::string& current) {
        setenv("HALVANE_DRIVES", setting.c_str(), 1);
        DosPathsStartup();
        ASSERT_TRUE(DosChangeDirectory(current));
    }
    // The selector run against the events.
    std::string Run(std::string_view initial, const std::string& events) {
        Events("await selector:\n" + events);
        std::string result = FileSelector(initial);
        EXPECT_TRUE(HeadlessEventsDone()) << events;
        return result;
    }
    std::string Shot(const std::string& name) { return ::testing::TempDir() + "/" + name; }
    // The DOS form of a directory below the test directory, as the current
    // directory reads ("" for the test directory itself).
    std::string DosDirectory(const std::string& relative) {
        return HostToDosPath(relative.empty() ? root : root + "/" + relative) + "\\";
    }
    std::string LastTrace() { return traced.empty() ? "" : traced.back(); }

    std::vector<uint8_t> background;
};

// --- What the lists hold -------------------------------------------------

std::vector<std::string> Names(const SelectorEntries& entries, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(entries[i].name);
    return names;
}

TEST_F(FileSelectorTest, FileListHoldsWhatTheMaskPartsMatchSortedByName) {
    using List = std::vector<std::string>;
    struct Case {
        const char* mask;
        List names;
    } cases[] = {
        {"SAVE.DAT", {"save.dat"}},
        {"*.SAV;*.DAT", {"Game1.SAV", "game2.sav", "save.dat"}},
        // No directories, no names beginning with a dot; names without one match *.*.
        {"*.*", {"Game1.SAV", "README", "game2.sav", "notes.txt", "save.dat"}},
        {"*.DAT;save.*", {"save.dat", "save.dat"}},  // matched by two parts: twice
        {"GAMES\\*.SAV", {"Slot2.SAV", "slot1.sav"}},
        {"NOTHING.*", {}},
        {"", {}},
        {"*.SAV;", {"Game1.SAV", "game2.sav"}},
    };
    SelectorEntries files;
    for (const Case& c : cases) {
        const int count = FindSelectorFiles(DosCurrentDirectory(), c.mask, files);
        EXPECT_EQ(Names(files, count), c.names) << c.mask;
    }
    FindSelectorFiles(DosCurrentDirectory(), "save.dat", files);
    EXPECT_EQ(files[0].size, 1234u);
}

TEST_F(FileSelectorTest, DirectoryListHoldsSubdirectoriesWithDotDotExceptInARoot) {
    SelectorEntries dirs;
    int count = FindSelectorDirectories(DosCurrentDirectory(), dirs);
    EXPECT_EQ(Names(dirs, count), (std::vector<std::string>{"..", ".cfg", "GAMES", "saves"}));
    MapDrives("C=" + root, "C:\\");
    count = FindSelectorDirectories(DosCurrentDirectory(), dirs);
    EXPECT_EQ(Names(dirs, count), (std::vector<std::string>{".cfg", "GAMES", "saves"}));
}

TEST_F(FileSelectorTest, ListsKeepTheFirst255Found) {
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", i);
        MakeFile("many/f" + std::string(name) + ".dat");
        MakeDirectory("many/d" + std::string(name));
    }
    SelectorEntries entries;
    const std::string many = DosDirectory("many");
    ASSERT_EQ(FindSelectorFiles(many, "*.DAT", entries), 255);
    EXPECT_EQ(entries[0].name, "f000.dat");
    EXPECT_EQ(entries[254].name, "f254.dat");
    // Two parts together are cut at 255 as well.
    ASSERT_EQ(FindSelectorFiles(many, "F1*.DAT;F0*.DAT;F2*.DAT", entries), 255);
    EXPECT_EQ(entries[0].name, "f000.dat");
    EXPECT_EQ(entries[254].name, "f254.dat");  // f255 and later were never taken
    ASSERT_EQ(FindSelectorDirectories(many, entries), 255);
    EXPECT_EQ(entries[0].name, "..");
    EXPECT_EQ(entries[254].name, "d253");
}

TEST_F(FileSelectorTest, DriveScanListsTheMappedDrivesAndKeepsTheCurrentOne) {
    MapDrives("A=" + root + ";C=" + root + ";D=" + root + "/GAMES;F=" + root + "/gone",
              "C:\\saves");
    ASSERT_TRUE(DosChangeDirectory("D:\\"));
    const SelectorDrives drives = ScanSelectorDrives();
    // F: is mapped onto a directory that does not exist: it cannot be selected.
    EXPECT_EQ(std::string(drives.letters.data(), size_t(drives.count)), "ACD");
    EXPECT_EQ(DosCurrentDirectory(), "D:\\");
    EXPECT_EQ(DosCurrentDirectory(3), "C:\\saves\\");
    EXPECT_EQ(DriveListIndex(drives, 'd'), 3);
    EXPECT_EQ(DriveListIndex(drives, 'Q'), 1);
}

TEST(FileSelectorDrives, TypedLetterGoesToAListedDrive) {
    auto drives = [](std::string_view letters) {
        SelectorDrives d;
        for (char c : letters)
            d.letters[d.count++] = c;
        return d;
    };
    struct Case {
        const char* drives;
        char typed, want;
    } cases[] = {
        {"C", 'A', 'C'},      {"C", 'b', 'C'},   {"CD", 'E', 'D'},  {"CD", 'z', 'D'},
        {"CD", 'c', 'c'},     {"CD", 'D', 'D'},  {"CEF", 'D', 'D'}, {"ACD", 'B', 'A'},
        {"ACD", 'a', 'A'},    {"ABC", 'B', 'B'}, {"ABC", 'a', 'a'}, {"BC", 'A', 'B'},
        {"CDEFGH", 'Q', 'H'}, {"", 'Q', 'Q'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedDriveLetter(c.typed, drives(c.drives)), c.want)
            << c.drives << " " << c.typed;
}

TEST(FileSelectorDrives, SelectedDriveOpensInTheRowOfItsPageOfSeven) {
    const int rows[][2] = {{1, 1}, {7, 7}, {8, 1}, {13, 6}, {14, 7}, {15, 1}, {26, 5}};
    for (const auto& r : rows)
        EXPECT_EQ(DriveListRow(r[0]), r[1]) << r[0];
}

TEST(FileSelectorTexts, ChosenNamesDetailsAndDirectoryLine) {
    EXPECT_EQ(ChosenFileName("README"), "README.");
    EXPECT_EQ(ChosenFileName("save.dat"), "save.dat");
    EXPECT_EQ(ChosenFileName("a.b.c"), "a.b.c");

    const uint32_t morning = DosPackTime({2024, 3, 7, 9, 5, 8});
    EXPECT_EQ(DetailsDate(morning), "24-03-07");
    EXPECT_EQ(DetailsTime(morning), "9:05:08");
    const uint32_t late = DosPackTime({1999, 12, 31, 23, 59, 58});
    EXPECT_EQ(DetailsDate(late), "99-12-31");
    EXPECT_EQ(DetailsTime(late), "23:59:58");
    EXPECT_EQ(DetailsTime(DosPackTime({2000, 1, 1, 0, 0, 0})), "0:00:00");

    const std::string exact = "C:\\" + std::string(32, 'a') + "\\";  // 36 characters
    EXPECT_EQ(DirectoryLineText(exact, 336), exact);
    const std::string longer = "C:\\GAMES\\" + std::string(30, 'b') + "\\";
    EXPECT_EQ(DirectoryLineText(longer, 336), "C:\\..." + longer.substr(longer.size() - 30));
    // Wide letters: the tail gives way until the line fits.
    const std::string wide = "C:\\" + std::string(40, 'N') + "\\";
    const std::string shown = DirectoryLineText(wide, 336);
    EXPECT_LE(TextWidth(shown), 336);
    EXPECT_GT(TextWidth(shown), 336 - 12);
    EXPECT_EQ(shown.substr(0, 6), "C:\\...");
    EXPECT_EQ(shown.back(), '\\');
}

// --- The dialog ----------------------------------------------------------

TEST_F(FileSelectorTest, KeysClicksAndTheAnswer) {
    struct Case {
        const char* initial;
        std::string events;
        const char* result;
        const char* trace;
    } cases[] = {
        {"SAVE.DAT", Key("Enter"), "save.dat", "answer: save.dat"},
        {"SAVE.DAT", kOk, "save.dat", "answer: save.dat"},
        {"README", Key("Enter"), "README.", "answer: README."},
        {"*.SAV;*.DAT", Key("Down") + Key("Enter"), "game2.sav", "answer: game2.sav"},
        {"*.SAV;*.DAT", Key("End") + Key("o"), "save.dat", "answer: save.dat"},
        {"*.SAV;*.DAT", Key("PgDn") + Key("Up") + Key("O"), "game2.sav", "answer: game2.sav"},
        // The wheel steps the list with the focus a line a notch.
        {"*.SAV;*.DAT", "wheel down 2\nwait 10\nwheel up\nwait 10\n" + Key("Enter"), "game2.sav",
         "answer: game2.sav"},
        // A first click selects a file, a second click on it chooses it.
        {"*.SAV;*.DAT", Click(kFileX, RowY(2)) + Click(kFileX, RowY(2)), "game2.sav",
         "answer: game2.sav"},
        {"*.*", Key("Esc"), "", "answer: cancel"},
        {"*.*", Key("c"), "", "answer: cancel"},
        {"*.*", kCancel, "", "answer: cancel"},
        {"NOTHING.*", Key("o"), "", "answer: "},  // OK with no files
        // A typed name is the answer, whether the file exists or not.
        {"*.*", TypedMask("NEW.DAT"), "NEW.DAT", "answer: NEW.DAT"},
        {"*.*", TypedMask("readme"), "readme", "answer: readme"},
        // A left click edits the mask as it is, a right click starts afresh.
        {"SAVE.DAT", Click(X + 200, Y + 40) + "wait 30\ntype X\nwait 30\n" + Key("Enter"),
         "SAVE.DATX", "answer: SAVE.DATX"},
        {"*.*", RightClick(X + 200, Y + 40) + "wait 30\ntype x.dat\nwait 30\n" + Key("Enter"),
         "x.dat", "answer: x.dat"},
        // An edit given up leaves the mask and the lists as they were.
        {"SAVE.DAT", Key("m") + "wait 30\ntype A\nwait 30\n" + Key("Esc") + Key("Enter"),
         "save.dat", "answer: save.dat"},
        // M starts from the mask: accepted as it is, it is a typed name.
        {"SAVE.DAT", Key("m") + "wait 30\n" + Key("Enter"), "SAVE.DAT", "answer: SAVE.DAT"},
        {"*.*",
         Key("m") + "wait 30\n" + Key("Backspace") + Key("Backspace") + Key("Backspace") +
             "type NEW.DAT\nwait 30\n" + Key("Enter"),
         "NEW.DAT", "answer: NEW.DAT"},
    };
    for (const Case& c : cases) {
        traced.clear();
        EXPECT_EQ(Run(c.initial, c.events), c.result) << c.initial << "\n" << c.events;
        EXPECT_EQ(LastTrace(), c.trace) << c.initial << "\n" << c.events;
        EXPECT_EQ(DosCurrentDirectory(), DosDirectory("")) << c.events;
    }
}

TEST_F(FileSelectorTest, TraceTellsTheMaskWhenReady) {
    EXPECT_EQ(Run("*.SAV;*.DAT", Key("Esc")), "");
    EXPECT_EQ(traced, (std::vector<std::string>{"window: File selector", "selector: *.SAV;*.DAT",
                                                "answer: cancel"}));
    // A new pattern is ready for keys again once the lists show it.
    traced.clear();
    EXPECT_EQ(Run("*.*", TypedMask("GAMES\\*.SAV") + "await selector: *.SAV\n" + Key("Enter")),
              "Slot2.SAV");
    EXPECT_EQ(traced, (std::vector<std::string>{"window: File selector", "selector: *.*",
                                                "selector: *.SAV", "answer: Slot2.SAV"}));
}

TEST_F(FileSelectorTest, EnteringDirectoriesChangesTheCurrentDirectoryForGood) {
    // Tab to the directories (.., .cfg, GAMES, saves), down to GAMES, in.
    EXPECT_EQ(Run("*.SAV",
                  Key("Tab") + Key("Down") + Key("Down") + Key("Enter") + Key("f") + Key("Enter")),
              "Slot2.SAV");
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory("GAMES"));
    // Back up with ..: the focus stays on the directories.
    EXPECT_EQ(Run("*.SAV", Key("d") + Key("Enter") + Key("Down") + Key("Down") + Key("Down") +
                               Key("Enter") + Key("Esc")),
              "");
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory("saves"));
    // By mouse: a press on the list gives it the focus, then a click
    // selects a row and a click on the selected row goes in: up from saves
    // by .., then into GAMES. Cancel keeps the place.
    EXPECT_EQ(Run("*.*", Click(kDirX, RowY(4)) + Click(kDirX, RowY(1)) + Click(kDirX, RowY(3)) +
                             Click(kDirX, RowY(3)) + kCancel),
              "");
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory("GAMES"));
}

TEST_F(FileSelectorTest, TabAndLetterKeysPassOverEmptyLists) {
    ASSERT_TRUE(DosChangeDirectory("GAMES"));
    // No TXT files here: the focus opens on the directories, Tab goes to the
    // drives and passes over the empty file list back to the directories;
    // F does nothing. Enter then goes up into the test directory.
    EXPECT_EQ(Run("*.TXT", Key("Tab") + Key("Tab") + Key("f") + Key("Enter") + Key("Esc")), "");
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory(""));
    // From the drives Tab reaches a file list that has files.
    EXPECT_EQ(Run("*.TXT", Key("r") + Key("Tab") + Key("Enter")), "notes.txt");
}

// A click that nothing took acts on nothing later: a click on the empty
// file list, then Enter on .. goes up to where notes.txt lies under the
// pointer, and the focus stays on the directories: Down and Enter go into
// .cfg.
TEST_F(FileSelectorTest, AClickNothingTookDoesNotActOnTheChangedLists) {
    ASSERT_TRUE(DosChangeDirectory("GAMES"));
    EXPECT_EQ(Run("*.TXT",
                  Click(kFileX, RowY(1)) + Key("Enter") + Key("Down") + Key("Enter") + Key("Esc")),
              "");
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory(".cfg"));
}

// Skipped on Windows (tests/windows-skips.txt).
TEST_F(FileSelectorTest, DirectoryThatCannotBeEnteredIsReportedAndLeftAlone) {
    MakeDirectory("weird\\name");  // a host name no DOS path can reach
    EXPECT_EQ(Run("*.SAV", Key("Tab") + Key("End") + Key("Enter") + "await box Error\n" +
                               Key("Enter") + Key("Down") + Key("Enter") + Key("Esc")),
              "");
    EXPECT_NE(std::find(traced.begin(), traced.end(), "box Error: Path not found!"), traced.end());
    // The focus stayed on the directories, read again from the top: Down
    // and Enter went into the second.
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory(".cfg"));
}

TEST_F(FileSelectorTest, TypedPatternsMoveAndList) {
    MakeFile("ddrive/d1.sav");
    MakeFile("ddrive/d2.dat");
    MapDrives("C=" + root + ";D=" + root + "/ddrive", "C:\\saves");
    struct Case {
        const char* start;  // current directory before
        std::string events;
        const char* result;
        const char* after;  // current directory after, DOS form
    } cases[] = {
        // A directory with a pattern: moved to and listed.
        {"C:\\", TypedMask("GAMES\\*.SAV") + Key("Enter"), "Slot2.SAV", "C:\\GAMES\\"},
        {"C:\\saves", TypedMask("C:\\GAMES\\*.SAV") + Key("End") + Key("Enter"), "slot1.sav",
         "C:\\GAMES\\"},
        // The backslash after the drive is dropped: C: stays in its directory.
        {"C:\\saves", TypedMask("C:\\*.SAV") + Key("Enter"), "old.sav", "C:\\saves\\"},
        {"D:\\", TypedMask("C:\\*.SAV") + Key("Enter"), "old.sav", "C:\\saves\\"},
        // A letter after the last drive, in either case, is the last drive.
        {"C:\\", TypedMask("Z:*.SAV") + Key("Enter"), "d1.sav", "D:\\"},
        {"C:\\", TypedMask("q:\\*.dat") + Key("Enter"), "d2.dat", "D:\\"},
        // The drive list follows a drive reached by typing: Enter on it
        // stays there.
        {"C:\\", TypedMask("D:*.SAV") + Key("r") + Key("Enter") + Key("f") + Key("Enter"), "d1.sav",
         "D:\\"},
        // A and B are the first drive.
        {"D:\\", TypedMask("A:*.SAV") + Key("Enter"), "old.sav", "C:\\saves\\"},
        // A name without a wildcard is the answer, in the directory typed.
        {"C:\\", TypedMask("GAMES\\NEW.DAT"), "NEW.DAT", "C:\\GAMES\\"},
        // A directory alone lists its files by the mask there was.
        {"C:\\", TypedMask("GAMES\\") + Key("Enter"), "Slot2.SAV", "C:\\GAMES\\"},
        // A directory that is not there changes nothing.
        {"C:\\", TypedMask("NOWHERE\\*.SAV") + Key("Enter"), "Game1.SAV", "C:\\"},
        // Each part listed once: the third of three is game2.sav.
        {"C:\\", TypedMask("*.SAV;*.DAT") + Key("End") + Key("Up") + Key("Enter"), "game2.sav",
         "C:\\"},
        {"C:\\", TypedMask("SAVE.DAT;*.SAV") + Key("End") + Key("Enter"), "save.dat", "C:\\"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DosChangeDirectory(c.start)) << c.start;
        ASSERT_TRUE(DosChangeDirectory(std::string(c.start).substr(0, 2)));
        traced.clear();
        EXPECT_EQ(Run("*.*", c.events), c.result) << c.start << "\n" << c.events;
        EXPECT_EQ(DosCurrentDirectory(), c.after) << c.events;
        ASSERT_TRUE(DosChangeDirectory("C:\\saves"));
        ASSERT_TRUE(DosChangeDirectory("D:\\"));
    }
}

TEST_F(FileSelectorTest, DriveListChangesTheDriveForGood) {
    MakeFile("ddrive/d1.sav");
    MapDrives("C=" + root + ";D=" + root + "/ddrive", "C:\\GAMES");
    // R, down to D:, Enter: the files of D:; F and Enter choose one.
    EXPECT_EQ(Run("*.SAV", Key("r") + Key("Down") + Key("Enter") + Key("f") + Key("Enter")),
              "d1.sav");
    EXPECT_EQ(DosCurrentDirectory(), "D:\\");
    // By mouse: a press gives the list the focus, a click selects C:, a
    // second click changes to it, back in the directory C: was left in.
    EXPECT_EQ(Run("*.SAV", Click(kDriveX, RowY(2)) + Click(kDriveX, RowY(1)) +
                               Click(kDriveX, RowY(1)) + Key("f") + Key("Enter")),
              "Slot2.SAV");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\GAMES\\");
}

TEST_F(FileSelectorTest, FourteenthDriveOpensInRowSeven) {
    std::string setting;
    for (char letter = 'C'; letter <= 'P'; ++letter)
        setting += std::string(1, letter) + "=" + root + ";";
    MapDrives(setting, "P:");
    const std::string shot = Shot("file_selector_drives.png");
    // R shows the selection; Up and Enter change to the drive above it.
    EXPECT_EQ(Run("*.SAV", Key("r") + Moved(600, 450) + "shot " + shot + "\n" + Key("Up") +
                               Key("Enter") + Key("Esc")),
              "");
    EXPECT_EQ(DosCurrentDrive(), 'O');
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int px, int py) { return seen[py * 640 + px]; };
    // The bar of row r covers x X + 304 to X + 324 and rows Y + 68 + 15 r to Y + 82 + 15 r.
    for (int r = 1; r <= 7; ++r) {
        const int colour = r == 7 ? 0 : 7;
        EXPECT_EQ(at(X + 304, Y + 68 + 15 * r), colour) << r;
        EXPECT_EQ(at(X + 324, Y + 82 + 15 * r), colour) << r;
    }
    // Rows 1 to 7 show J: to P:, items 8 to 14.
    for (int py = Y + 80; py < Y + 190; ++py)
        for (int px = X + 302; px < X + 325; ++px)
            PutPixel(px, py, at(px, py));
    std::vector<uint8_t> drawn = ScreenPixels();
    for (int r = 1; r <= 7; ++r)
        DrawText(X + 305, Y + 65 + 15 * r, r == 7 ? 7 : 0, std::string{char('J' + r - 1), ':'});
    EXPECT_EQ(ScreenPixels(), drawn);
    Pattern(0, 0, 639, 479);
}

TEST_F(FileSelectorTest, NotShownWithoutMemoryForItsAreaOrItsLists) {
    const uint32_t used = kDefaultHeapBudget - HeapTotalFree();
    const uint32_t area = AreaSize(X, Y, X + W, Y + H);
    for (uint32_t budget : {used + 100, used + area + 100}) {
        HeapSetBudget(budget);
        traced.clear();
        EXPECT_EQ(FileSelector("*.*"), "") << budget;
        EXPECT_TRUE(traced.empty()) << budget;
        EXPECT_EQ(ScreenPixels(), background) << budget;
        EXPECT_EQ(HeapTotalFree(), budget - used) << budget;
    }
    HeapSetBudget(kDefaultHeapBudget);
}

TEST_F(FileSelectorTest, DrawnAsLaidOut) {
    SetTime(root + "/save.dat", 2024, 3, 7, 9, 5, 8);
    const std::string shot = Shot("file_selector.png");
    EXPECT_EQ(Run("*.SAV;*.DAT", Key("End") + Moved(600, 450) + "shot " + shot + "\n" + kOk),
              "save.dat");
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int px, int py) { return seen[py * 640 + px]; };
    ExpectShotPoints(
        seen, X, Y,
        {
            {1, 1, 0, "window outline"},
            {W - 1, H - 1, 0, "window outline corner"},
            {W - 6, 10, 3, "title bar"},
            {100, 30, 15, "mask field raised top"},
            {W - 16, 30, 15, "mask field raised top end"},
            {W - 15, 50, 8, "mask field raised corner"},
            {101, 31, 8, "mask field sunken top"},
            {102, 49, 15, "mask field sunken bottom"},
            {11, 55, 8, "upper engraved line"},
            {W - 11, 56, 15, "upper engraved line end"},
            {10, 80, 15, "file list frame"},
            {133, 189, 8, "file list frame corner"},
            {155, 80, 15, "directory list frame"},
            {300, 80, 15, "drive list frame"},
            {328, 189, 8, "drive list frame corner"},
            {135, 80, 15, "file list up arrow"},
            {330, 175, 15, "drive list down arrow"},
            {11, 208, 8, "engraved line above the details"},
            {11, 228, 8, "engraved line below the details"},
            {19, H - 46, 0, "OK outline"},
            {20, H - 45, 15, "OK raised"},
            {W - 111, H - 46, 0, "Cancel outline"},
            {W - 20, H - 15, 8, "Cancel raised bottom"},
            // The file list's bar on row 3: x X + 14 to X + 129, rows Y + 113 to Y + 127.
            {14, 113, 0, "selection bar"},
            {129, 127, 0, "selection bar end"},
            {130, 113, 7, "after the selection bar"},
        });

    // The texts and lines as drawn from their places: mask, labels, the
    // directory line and the details line of save.dat.
    auto expectRegion = [&](int x1, int y1, int x2, int y2, const char* what) {
        for (int py = y1; py <= y2; ++py)
            for (int px = x1; px <= x2; ++px)
                ASSERT_EQ(at(px, py), GetPixel(px, py)) << what << " " << px << "," << py;
    };
    FillBox(X + 7, Y + 26, W - 13, 28, 7);
    DrawHotkeyText(X + 15, Y + 30, 0, "File &mask");
    RaisedFrame(X + 100, Y + 30, W - 115, 20);
    SunkenFrame(X + 101, Y + 31, W - 117, 18);
    DrawText(X + 105, Y + 30, 0, "*.SAV;*.DAT");
    expectRegion(X + 7, Y + 26, X + W - 7, Y + 53, "mask field");
    FillBox(X + 7, Y + 58, W - 13, 20, 7);
    DrawHotkeyText(X + 10, Y + 58, 0, "&File");
    DrawHotkeyText(X + 155, Y + 58, 0, "&Directory");
    DrawHotkeyText(X + 300, Y + 58, 0, "D&rive");
    expectRegion(X + 7, Y + 58, X + W - 7, Y + 77, "labels");
    FillBox(X + 10, Y + 191, W - 20, 15, 7);
    // Shortened as the selector shortens it: a host's temporary folder may be long.
    DrawText(X + 10, Y + 190, 0, DirectoryLineText(DosDirectory(""), W - 20));
    expectRegion(X + 10, Y + 191, X + W - 11, Y + 205, "directory line");
    FillBox(X + 10, Y + 210, W - 20, 17, 7);
    DrawText(X + 10, Y + 210, 0, "save.dat");
    EtchedVLine(X + 132, Y + 210, 17);
    DrawText(X + W - 146 - TextWidth("1234"), Y + 210, 0, "1234");
    EtchedVLine(X + 214, Y + 210, 17);
    DrawText(X + W - 75 - TextWidth("24-03-07"), Y + 210, 0, "24-03-07");
    EtchedVLine(X + 285, Y + 210, 17);
    DrawText(X + W - 10 - TextWidth("9:05:08"), Y + 210, 0, "9:05:08");
    expectRegion(X + 10, Y + 210, X + W - 11, Y + 226, "details line");
    // A button leaves the corner pixels of its bevel to the window body.
    FillBox(X + 19, Y + H - 46, W - 37, 33, 7);
    DrawButton(X + 20, Y + H - 45, 90, "\x89 &OK");
    DrawButton(X + W - 110, Y + H - 45, 90, "\x8A &Cancel");
    expectRegion(X + 19, Y + H - 46, X + 111, Y + H - 14, "OK");
    expectRegion(X + W - 111, Y + H - 46, X + W - 19, Y + H - 14, "Cancel");
    Pattern(0, 0, 639, 479);
}

TEST_F(FileSelectorTest, DraggedByTheTitleAndUsedAtItsNewPlace) {
    const int newX = X - 100, newY = Y + 50;
    const std::string shot = Shot("file_selector_moved.png");
    EXPECT_EQ(Run("*.SAV;*.DAT", Moved(X + 100, Y + 12) + "press\nwait 20\n" + Moved(newX, newY) +
                                     "release\nwait 10\n" + Moved(600, 20) + "shot " + shot + "\n" +
                                     Click(newX + 50, newY + 84 + 15 + 6) +
                                     Click(newX + 50, newY + 84 + 15 + 6)),
              "game2.sav");
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int px, int py) { return seen[py * 640 + px]; };
    EXPECT_EQ(at(newX + 1, newY + 1), 0);
    EXPECT_EQ(at(newX + 10, newY + 80), 15);
    EXPECT_EQ(at(newX + 14, newY + 83), 0);  // the bar of the selected first file
    // Where the window was and is no more, the background shows again.
    for (int py = newY + H + 1; py <= Y + H; ++py)
        for (int px = X; px <= X + W; ++px)
            ASSERT_EQ(at(px, py), background[py * 640 + px]) << px << "," << py;
}

TEST_F(FileSelectorTest, DetailsLineIsClearedWhenNoFileIsListed) {
    const std::string shot = Shot("file_selector_no_files.png");
    // Into saves, where nothing matches *.DAT after save.dat was shown.
    EXPECT_EQ(Run("*.DAT", Key("Tab") + Key("End") + Key("Enter") + Moved(600, 450) + "shot " +
                               shot + "\n" + Key("o")),
              "");
    EXPECT_EQ(DosCurrentDirectory(), DosDirectory("saves"));
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    for (int py = Y + 210; py <= Y + 226; ++py)
        for (int px = X + 10; px < X + W - 10; ++px)
            ASSERT_EQ(seen[py * 640 + px], 7) << px << "," << py;
}

TEST_F(FileSelectorTest, LongNamesAndMasksStayInsideTheirFields) {
    const std::string name = "a_very_long_file_name_for_a_saved_game.sav";
    MakeFile("long/" + name);
    ASSERT_TRUE(DosChangeDirectory("long"));
    std::string mask;
    while (mask.size() < 255)
        mask += "*.SAV;";
    const std::string shot = Shot("file_selector_long.png");
    EXPECT_EQ(Run(mask, Moved(600, 450) + "shot " + shot + "\n" + Key("Enter")), name);
    std::vector<int> seen = ShotColours(shot);
    ASSERT_EQ(seen.size(), 640u * 480u);
    auto at = [&](int px, int py) { return seen[py * 640 + px]; };
    // The mask ends inside the field's frame, the name before the size's line.
    for (int py = Y + 32; py <= Y + 48; ++py) {
        EXPECT_EQ(at(X + W - 17, py), 7) << py;
        EXPECT_EQ(at(X + W - 16, py), 15) << py;  // the sunken frame's light side
    }
    for (int py = Y + 211; py <= Y + 225; ++py) {
        EXPECT_EQ(at(X + 131, py), 7) << py;
        EXPECT_EQ(at(X + 132, py), 8) << py;
    }
}

TEST_F(FileSelectorTest, PointerShapeTellsWhatAPressWouldDo) {
    struct Case {
        const char* initial;
        int x, y;
        uint8_t shape;
        const char* what;
    } cases[] = {
        {"*.*", X + 200, Y + 40, PointerFinger, "mask field"},
        {"*.*", X + 100, Y + 12, PointerMove, "title bar"},
        {"*.*", X + 50, Y + 100, PointerFinger, "file list"},
        {"NOTHING.*", X + 50, Y + 100, PointerHand, "empty file list"},
        {"*.*", X + 310, Y + 100, PointerFinger, "drive list"},
        {"*.*", X + 65, Y + H - 30, PointerFinger, "OK"},
        {"*.*", X + W / 2, Y + H - 30, PointerHand, "between the buttons"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.initial, Moved(c.x, c.y) + "wait 20\n" + Key("Esc")), "") << c.what;
        EXPECT_EQ(PointerShapeLoaded(), c.shape) << c.what;
    }
}
