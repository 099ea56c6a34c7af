#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "commands/command_table.h"
#include "commands/flow_commands.h"
#include "dos/dos_environment.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"
#include "language/command_forms.h"
#include "language/line_compiler.h"
#include "script/labels.h"
#include "script/script_version.h"
#include "script/skip_statement.h"
#include "script/swap_file.h"
#include "script_fixture.h"
#include "ui/screen.h"
#include "values/text_fields.h"

class InterpreterTest : public ScriptTest {};

TEST_F(InterpreterTest, SkipShowsCommentsAndErrorLinesThenPassesTheStatement) {
    Load({"171 Go on?", ";First note", "", "172", "170 after"});
    scriptState.currentLine = 1;
    SkipNextStatement();
    EXPECT_EQ(scriptState.currentLine, 4);
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{"First note", ""}));
}

TEST_F(InterpreterTest, SkipStopsAtTheLastLine) {
    Load({"171 Go on?", ";Last"});
    scriptState.currentLine = 1;
    SkipNextStatement();
    EXPECT_EQ(scriptState.currentLine, 2);
    EXPECT_TRUE(StatusLines().empty());  // the last line is the one passed over
    scriptState.currentLine = 2;
    SkipNextStatement();
    EXPECT_EQ(scriptState.currentLine, 2);
}

TEST_F(InterpreterTest, LabelsMatchWithoutCaseAndTheFirstWins) {
    Load({";173 Hidden", "173 Begin", "170 x", "173 Loop", "173 LOOP"});
    std::string sep = "\xff";
    EXPECT_EQ(FindLabel("BEGIN" + sep), 2);
    EXPECT_EQ(FindLabel("loop" + sep), 4);
    // A label line behind a semicolon is a comment, and 0 means not found, since lines count from
    // 1.
    EXPECT_EQ(FindLabel("Hidden" + sep), 0);
    std::string args = "begin" + sep;
    scriptState.currentLine = 5;
    EXPECT_TRUE(CmdJump(args));
    EXPECT_EQ(scriptState.currentLine, 2);
}

// A label line is "173" alone or "173" and the separator, nothing else.
TEST_F(InterpreterTest, OnlyCommand173IsALabelLine) {
    const struct {
        std::string line;
        bool label;
    } cases[] = {
        {"173", true},
        {"173\xff", true},
        {"173\xffLoop\xff", true},
        {"1731\xffLoop", false},
        {"173 Loop", false},
        {"17", false},
        {"", false},
        {"073\xff", false},
        {"183\xff", false},
        {"163\xff", false},
        {"174\xff", false},
        {"172\xff", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLabelLine(c.line), c.label) << c.line;
}

TEST_F(InterpreterTest, ManyLabelsEachFindTheirFirstLine) {
    // Enough labels that many share a place in the index; each one also
    // comes back later in other letters' case, which the first outranks.
    constexpr int kLabels = 3000;
    Clear();
    for (int i = 0; i < 2 * kLabels; ++i) {
        std::string label = "Label" + std::to_string(i % kLabels);
        if (i >= kLabels) label = UpperText(label);
        ASSERT_TRUE(InsertAfterCurrent(CompileLine("173 " + label)));
        // InsertAfterCurrent leaves the count to its caller, and labels are sought only up to
        // lineCount.
        lineStore.lineCount += 1;
    }
    const std::string sep = "\xff";
    // Label i went to line i + 1 in the first 3000 rounds; its upper-case twin lies 3000 lines
    // further on.
    for (int i = 0; i < kLabels; ++i)
        ASSERT_EQ(FindLabel("LABEL" + std::to_string(i) + sep), i + 1) << i;
    EXPECT_EQ(FindLabel("label" + std::to_string(kLabels) + sep), 0);
    EXPECT_EQ(FindLabel("label1"), 0);  // the separator is part of what matches
}

TEST_F(InterpreterTest, AJumpToAMissingLabelFailsHoweverManyLabelsThereAre) {
    // Counts at and around the sizes where the index grows. The search runs
    // in a child that a watchdog ends, so that one that never ends fails.
    const int kCounts[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 100};
    EXPECT_EXIT(
        {
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(20));
                std::fputs("the search did not end\n", stderr);
                std::_Exit(2);
            }).detach();
            for (const int count : kCounts) {
                Clear();
                for (int i = 0; i < count; ++i) {
                    std::string pending = "173 Label" + std::to_string(i);
                    AddScriptLine(pending);
                }
                for (const char* missing : {"Nowhere\xff", "Label\xff", "X\xff", "Z9\xff"}) {
                    Events("await box Error\nkey Enter\n");
                    std::string args = missing;
                    if (CmdJump(args)) std::_Exit(1);
                }
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    for (const int count : kCounts) {
        Clear();
        for (int i = 0; i < count; ++i) {
            std::string pending = "173 Label" + std::to_string(i);
            AddScriptLine(pending);
        }
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(FindLabel("LABEL" + std::to_string(i) + "\xff"), i + 1) << count;
    }
}

TEST_F(InterpreterTest, ALabelThatBeginsAnotherIsNotTakenForIt) {
    // A label may hold the separator's byte, so one label's text with its
    // separator can begin another's. Many small scripts, so that the two
    // often share a place in the index, in either order.
    const std::string sep = "\xff";
    for (int i = 0; i < 300; ++i) {
        const std::string shorter = "P" + std::to_string(i);
        const std::string longer = shorter + sep + "Q";
        const bool longerFirst = i % 2 == 1;
        Load(
            {"173 " + (longerFirst ? longer : shorter), "173 " + (longerFirst ? shorter : longer)});
        ASSERT_EQ(GetLine(longerFirst ? 1 : 2), "173" + sep + longer + sep);
        EXPECT_EQ(FindLabel(shorter + sep), longerFirst ? 2 : 1) << i;
        EXPECT_EQ(FindLabel(longer + sep), longerFirst ? 1 : 2) << i;
        EXPECT_EQ(FindLabel(longer + sep + "R" + sep), 0) << i;
        EXPECT_EQ(FindLabel(shorter.substr(0, 1) + sep), 0) << i;
    }
}

TEST_F(InterpreterTest, LabelsAreSoughtInTheLinesStoredNow) {
    const std::string sep = "\xff";
    Load({"173 Loop", "170 x"});
    EXPECT_EQ(FindLabel("loop" + sep), 1);
    EXPECT_EQ(FindLabel("Later" + sep), 0);
    // Another script with the same number of lines.
    Load({"170 x", "173 LOOP"});
    EXPECT_EQ(FindLabel("loop" + sep), 2);
    // A line put in front of the first: the old numbers no longer hold.
    scriptState.currentLine = 1;
    lineStore.current = nullptr;
    ASSERT_TRUE(InsertAfterCurrent(CompileLine("173 Later")));
    lineStore.head = lineStore.current;
    lineStore.lineCount += 1;
    EXPECT_EQ(FindLabel("loop" + sep), 3);
    EXPECT_EQ(FindLabel("later" + sep), 1);
    // Lines beyond the line count are not the script's.
    lineStore.lineCount = 2;
    EXPECT_EQ(FindLabel("loop" + sep), 0);
    // The first line deleted, the count kept: "Loop" is line 2 now.
    GetLine(1);
    DeleteCurrent();
    EXPECT_EQ(FindLabel("loop" + sep), 2);
    EXPECT_EQ(FindLabel("later" + sep), 0);
}

TEST_F(InterpreterTest, JumpAndCallFailuresReportTheirTexts) {
    Load({"173 Sub", "178"});
    // One key for each of the three boxes. The await keeps a key back until its box is shown.
    Events("await box Error\nkey Enter\nawait box Error\nkey Enter\nawait box Error\nkey Enter\n");
    scriptState.currentLine = 2;
    std::string missing = "Nowhere\xff";
    EXPECT_FALSE(CmdJump(missing));
    std::string sub = "Sub\xff";
    EXPECT_FALSE(CmdCall(sub));  // no working file is open
    std::string none;
    EXPECT_FALSE(CmdReturn(none));
    // The backslash, x, 1 and A are four characters of the traced text, not the byte 0x1A.
    EXPECT_EQ(StatusLines(),
              (std::vector<std::string>{"Error in line:2\\x1A label: Nowhere not found",
                                        "Error in line:2\\x1A not open any file",
                                        "Error in line:2\\x1A not open any file"}));
}

TEST_F(InterpreterTest, CallsNestTenDeepAndReturnToTheirLineAndPosition) {
    ScopedScratchDirectory scratch("call");
    scratch.MakeFile("CALL.DAT", std::string(100, 'x'));
    ASSERT_TRUE(DosOpen("CALL.DAT", DosAccess::ReadWrite, scriptState.workingFile));
    Load({"173 Sub", "178"});
    std::string sub = "Sub\xff";
    for (int depth = 1; depth <= 10; ++depth) {
        ASSERT_TRUE(DosSeek(scriptState.workingFile, uint32_t(depth * 5)));
        scriptState.currentLine = uint16_t(depth + 10);
        ASSERT_TRUE(CmdCall(sub)) << depth;
        EXPECT_EQ(scriptState.currentLine, 1);
    }
    Events("await box Error\nkey Enter\n");
    // The eleventh call fails and leaves the ten entries and the current line as they were.
    EXPECT_FALSE(CmdCall(sub));
    EXPECT_EQ(StatusLines().back(), "Error in line:1\\x1A call stack overflow");
    std::string none;
    // Moves the file away from 50, so that the return has to put it back.
    ASSERT_TRUE(DosSeek(scriptState.workingFile, 99));
    ASSERT_TRUE(CmdReturn(none));
    uint32_t position = 0;
    ASSERT_TRUE(DosPosition(scriptState.workingFile, position));
    EXPECT_EQ(position, 50u);
    EXPECT_EQ(scriptState.currentLine, 20);
    EXPECT_EQ(scriptState.callDepth, 9);
}

TEST_F(InterpreterTest, ScriptVersionIsTheLastVersionLine) {
    Load({"170 a"});
    EXPECT_EQ(ScriptVersion(), 1);
    Load({"253 3", "170 a"});
    EXPECT_EQ(ScriptVersion(), 3);
    Load({"253 3", "253 1"});
    EXPECT_EQ(ScriptVersion(), 1);
}

TEST_F(InterpreterTest, EveryCompiledCommandReachesARow) {
    for (int n = 0; n <= 255; ++n) {
        // The command table names a handler for exactly the numbers that
        // have a form.
        EXPECT_EQ(FindCommandForm(uint8_t(n)) != nullptr,
                  FindDispatchRow(ScriptCommands(), uint8_t(n)) != nullptr)
            << n;
        std::string compiled = CompileLine(std::to_string(n) + " 1 2 3 Word more");
        if (compiled.rfind("Error", 0) == 0 || compiled.rfind("Comment", 0) == 0) continue;
        EXPECT_NE(FindDispatchRow(ScriptCommands(), uint8_t(n)), nullptr) << n;
    }
    for (const DispatchRow& row : ScriptCommands()) {
        EXPECT_NE(row.handler, nullptr) << row.first;
        std::string compiled = CompileLine(std::to_string(row.first) + " 1 2 3 Word more");
        EXPECT_NE(compiled.rfind("Error", 0), 0u) << row.first;
    }
}

TEST_F(InterpreterTest, GameNameAndVersionAndOutOfPlaceLinesGoToTheStatusArea) {
    Load({"255 [Game]", "255 Plain name", "253 2", "150 1 Item", "172"});
    Events("");
    RunScript(ScriptCommands(), "\xffScript", 1);
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{
                                 "Game's name: Game", "Game's name: Plain name",
                                 "Script's version: 2", "Error in line:4\\x1A not defined list"}));
    EXPECT_EQ(lineStore.lineCount, 0);  // the lines are given back at the end
}

TEST_F(InterpreterTest, TheLongestScriptEndsAfterItsLastLine) {
    // 65535 lines, as many as the store keeps: the run passes every label
    // line and ends after the last, with no line number wrapping to 0.
    Clear();
    for (uint32_t n = 1; n <= UINT16_MAX; ++n) {
        std::string pending = "173 L";
        AddScriptLine(pending);
    }
    ASSERT_EQ(lineStore.lineCount, UINT16_MAX);
    Events("");  // a wrap would end in an error box that nobody answers
    RunScript(ScriptCommands(), "\xffScript", 1);
    EXPECT_TRUE(StatusLines().empty()) << StatusLines().front();
}

// Gives each test a scratch directory to point TEMP at and puts the old TEMP back afterwards.
// Tear-down undoes the set-up in reverse, the base fixture last.
class SwapFileTest : public ScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter("swap");
        dir = root;
        const char* old = std::getenv("TEMP");
        savedTemp = old ? old : "";
        hadTemp = old != nullptr;
    }
    void TearDown() override {
        if (hadTemp)
            setenv("TEMP", savedTemp.c_str(), 1);
        else
            unsetenv("TEMP");
        Leave();
        ScriptTest::TearDown();
    }
    std::filesystem::path dir;
    std::string savedTemp;
    // Tells an unset TEMP from an empty one, as savedTemp is empty for both.
    bool hadTemp = false;
};

TEST_F(SwapFileTest, AreaGoesToTempAndComesBack) {
    for (std::string temp : {dir.string(), dir.string() + "\\"}) {
        setenv("TEMP", temp.c_str(), 1);
        // One separator after the folder, whichever the host shows.
        const std::string name = SwapFileName();
        EXPECT_EQ(name.substr(0, dir.string().size()), dir.string()) << temp;
        EXPECT_EQ(name.substr(dir.string().size() + 1), "KAV$$$$$.SWP") << name;
        HeapBlock area(64);
        for (int i = 0; i < 64; ++i)
            area.data()[i] = uint8_t(i * 7);
        SwapOutArea(area);
        ASSERT_TRUE(AreaInSwapFile()) << temp;
        EXPECT_FALSE(area);
        EXPECT_TRUE(std::filesystem::exists(dir / "KAV$$$$$.SWP"));
        HeapBlock back;
        ASSERT_TRUE(SwapInArea(64, back));
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(back.data()[i], uint8_t(i * 7));
        EXPECT_FALSE(std::filesystem::exists(dir / "KAV$$$$$.SWP"));
    }
}

// Skipped on Windows (tests/windows-skips.txt).
TEST_F(SwapFileTest, ALeftoverIsRemovedOnlyWhenItIsProvablyACutOffRunsOwn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        size_t size;      // of the leftover
        bool held;        // another running program holds it
        bool link;        // a link to another file instead
        bool swappedOut;  // the area goes to the file
    } cases[] = {
        {"another size", 3, false, false, false},
        {"one byte short", 31, false, false, false},
        {"one byte over", 33, false, false, false},
        {"the area's size", 32, false, false, true},
        {"the area's size, writable", 32, false, false, false},
        {"held by a run", 32, true, false, false},
        {"a link", 32, false, true, false},
    };
    setenv("TEMP", dir.string().c_str(), 1);
    const fs::path swap = dir / "KAV$$$$$.SWP";
    for (const Case& c : cases) {
        fs::remove(swap);
        std::ofstream(dir / "target") << "untouched";
        if (c.link) {
            fs::create_symlink(dir / "target", swap);
        } else {
            std::ofstream(swap) << std::string(c.size, 'o');
            // A cut-off run leaves its file read-only; a writable one is another's.
            const bool writable = std::string_view(c.name).ends_with("writable");
            fs::permissions(swap, writable ? fs::perms::owner_read | fs::perms::owner_write
                                           : fs::perms::owner_read);
        }
        DosFile holder;
        if (c.held) {
            ASSERT_TRUE(DosTakeLock(swap.string(), holder));
        }
        HeapBlock area(32);
        SwapOutArea(area);
        EXPECT_EQ(AreaInSwapFile(), c.swappedOut) << c.name;
        EXPECT_EQ(bool(area), !c.swappedOut) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(swap))) << c.name;
        if (c.swappedOut) {
            HeapBlock back;
            EXPECT_TRUE(SwapInArea(32, back)) << c.name;
        }
        if (DosIsOpen(holder)) DosClose(holder);
        // A file left in place is not left held either.
        if (!c.held && !c.link && !c.swappedOut) {
            DosFile other;
            EXPECT_TRUE(DosTakeLock(swap.string(), other)) << c.name;
            if (DosIsOpen(other)) DosClose(other);
        }
        std::ifstream target(dir / "target");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "untouched") << c.name;
    }
}

// Skipped on Windows (tests/windows-skips.txt).
TEST_F(SwapFileTest, AFileThatTakesTheNameWhileTheAreaIsOutIsLeftAlone) {
    // Another program moves the swap file away and puts its own at the
    // name: the area still comes back from the file the run holds, and
    // the other's file keeps its bytes, at the end and at an abrupt end.
    namespace fs = std::filesystem;
    setenv("TEMP", dir.string().c_str(), 1);
    const fs::path swap = dir / "KAV$$$$$.SWP";
    for (const bool abrupt : {false, true}) {
        HeapBlock area(48);
        for (int i = 0; i < 48; ++i)
            area.data()[i] = uint8_t(200 - i);
        SwapOutArea(area);
        ASSERT_TRUE(AreaInSwapFile());
        fs::rename(swap, dir / "moved");
        std::ofstream(swap) << "another's";
        if (abrupt) {
            DiscardSwapFile();
            EXPECT_FALSE(AreaInSwapFile());
        } else {
            HeapBlock back;
            ASSERT_TRUE(SwapInArea(48, back));
            for (int i = 0; i < 48; ++i)
                EXPECT_EQ(back.data()[i], uint8_t(200 - i)) << i;
        }
        std::ifstream other(swap);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "another's") << abrupt;
        other.close();
        fs::permissions(dir / "moved", fs::perms::owner_all, fs::perm_options::add);
        fs::remove(dir / "moved");
        fs::remove(swap);
    }
}

// The file is written under a passing name of the runner's own beside it
// first: a cut-off run's leftover of such a name goes, what is held or
// another's stays, and the swap file is made either way.
TEST_F(SwapFileTest, OwnLeftoversInTempAreClearedAndOthersSteppedOver) {
    namespace fs = std::filesystem;
    setenv("TEMP", dir.string().c_str(), 1);
    const std::string besideSwap = (dir / "KAV$$$$$.SWP").string();
    enum class Slot { CutOff, Held, Another };
    struct Case {
        const char* name;
        Slot slot;
        std::vector<std::string> during;  // TEMP's names while the area is out
    } cases[] = {
        {"a cut-off run's copy", Slot::CutOff, {"KAV$$$$$.SWP"}},
        {"a copy being made", Slot::Held, {".KAV~BACKUP00.TMP", "KAV$$$$$.SWP"}},
        {"another's file", Slot::Another, {".KAV~BACKUP00.TMP", "KAV$$$$$.SWP"}},
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        DosFile own;
        std::string ownName;
        if (c.slot == Slot::Another) {
            std::ofstream(dir / ".KAV~BACKUP00.TMP") << "someone's";
        } else {
            ASSERT_TRUE(DosCreateOwnTemporary(besideSwap, own, ownName)) << c.name;
            ASSERT_TRUE(DosWrite(own, "half", 4)) << c.name;
            if (c.slot == Slot::CutOff) {
                ASSERT_TRUE(DosClose(own)) << c.name;
            }
        }
        HeapBlock area(40);
        SwapOutArea(area);
        EXPECT_TRUE(AreaInSwapFile()) << c.name;
        EXPECT_EQ(names(), c.during) << c.name;
        HeapBlock back;
        EXPECT_TRUE(SwapInArea(40, back)) << c.name;
        if (c.slot == Slot::Another) {
            std::ifstream other(dir / ".KAV~BACKUP00.TMP");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "someone's");
        }
        if (DosIsOpen(own)) DosClose(own);
        fs::remove(dir / ".KAV~BACKUP00.TMP");
        EXPECT_TRUE(names().empty()) << c.name;
    }
}

TEST_F(SwapFileTest, AnAreaThatCannotBeReadBackIsReportedAndNotRestored) {
    setenv("TEMP", dir.string().c_str(), 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            PutPixel(x, y, 5);
    Load({"172"});
    Events("await box Error\nkey Enter\n");
    DosFailNth(DosOperation::Read, 1, DosFault::IoError);
    RunScript(ScriptCommands(), "\xffScript", 1);
    EXPECT_TRUE(HeadlessEventsDone());
    const std::vector<std::string> boxes = [] {
        std::vector<std::string> out;
        for (const std::string& line : traced())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Can't load data from the swap file!"), std::string::npos) << boxes[0];
    // The main window stays where the screen was not put back; outside it
    // nothing changed.
    int changed = 0;
    for (int y = 150; y < 330; ++y)
        for (int x = 40; x < 600; ++x)
            changed += GetPixel(x, y) != 5;
    EXPECT_GT(changed, 0);
    EXPECT_EQ(GetPixel(10, 10), 5);
    EXPECT_FALSE(std::filesystem::exists(dir / "KAV$$$$$.SWP"));
}

TEST_F(SwapFileTest, ShortMemoryOnTheWayBackDeletesTheFile) {
    setenv("TEMP", dir.string().c_str(), 1);
    HeapBlock area(1000);
    SwapOutArea(area);
    ASSERT_TRUE(AreaInSwapFile());
    // Lowered only now, as the area of 1000 had to fit first. The area is lost, but its file must
    // not stay behind.
    HeapSetBudget(500);
    HeapBlock back;
    EXPECT_FALSE(SwapInArea(1000, back));
    EXPECT_FALSE(std::filesystem::exists(dir / "KAV$$$$$.SWP"));
}

TEST_F(SwapFileTest, DiscardRemovesTheFileOfACutOffRun) {
    setenv("TEMP", dir.string().c_str(), 1);
    HeapBlock area(100);
    SwapOutArea(area);
    ASSERT_TRUE(AreaInSwapFile());
    DiscardSwapFile();
    EXPECT_FALSE(std::filesystem::exists(dir / "KAV$$$$$.SWP"));
}

TEST_F(SwapFileTest, TheFileIsFoundAgainAfterTheScriptChangedDirectory) {
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    DosPathsStartup();
    setenv("TEMP", "sub", 1);  // relative to the directory current at the start
    HeapBlock area(16);
    SwapOutArea(area);
    ASSERT_TRUE(AreaInSwapFile());
    // From here a relative TEMP would mean sub/sub, so the folder must have been fixed against the
    // starting directory.
    ASSERT_TRUE(DosChangeDirectory("sub"));
    HeapBlock back;
    EXPECT_TRUE(SwapInArea(16, back));
    EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "KAV$$$$$.SWP"));
    // Directory first, then the path state, which is taken from the directory current at that
    // moment.
    std::filesystem::current_path(old);
    DosPathsStartup();
}

TEST_F(SwapFileTest, TheScreenUnderTheMainWindowComesBackWithAndWithoutTheFile) {
    // A missing TEMP folder keeps the area in memory instead.
    for (const std::filesystem::path& temp : {dir, dir / "missing"}) {
        setenv("TEMP", temp.string().c_str(), 1);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                PutPixel(x, y, (x / 3 + y * 5) % 16);
        Load({"172"});
        Events("");
        RunScript(ScriptCommands(), "\xffScript", 1);
        int changed = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                changed += GetPixel(x, y) != (x / 3 + y * 5) % 16;
        EXPECT_EQ(changed, 0) << temp;
        EXPECT_FALSE(std::filesystem::exists(temp / "KAV$$$$$.SWP"));
    }
}
