// Only regular files are opened as the game file, a list file and the
// answer file: anything else is refused at once with each one's own
// failure, never waited on nor read without end. A hang fails by ctest's
// timeout, and on POSIX sooner by the alarm.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "dos/dos_path.h"
#include "dos/dos_text_file.h"
#include "dos_fixture.h"
#include "lists/list_file.h"
#include "lists/selection_list.h"
#include "script/dispatch.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "workfile/program_runner.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ErrorBoxes() {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind("box Error: ", 0) == 0) out.push_back(line.substr(11));
    return out;
}

// Ends the test program when a step blocks, instead of waiting for ever.
struct HangGuard {
#ifndef _WIN32
    HangGuard() {
        alarm(20);
    }
    ~HangGuard() {
        alarm(0);
    }
#endif
};

}  // namespace

class OnlyRegularFilesTest : public ScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter("regular");
        scriptState.startDirectory = DosCurrentDirectory();
        scriptState.selectionList = HeapBlock(kSelectionListBytes);
        ASSERT_NE(CurrentSelectionList(), nullptr);
    }
    void TearDown() override {
        ScriptTest::TearDown();
        Leave();
    }
    // Runs one command through the table, answering the error box that
    // ends the script; true when the script goes on.
    static bool RunFailing(uint8_t command, std::string args) {
        traced().clear();
        scriptState.currentLine = 1;
        Events("await box Error\nkey Enter\n");
        return DispatchCommand(ScriptCommands(), command, args);
    }
    // The error boxes of one list load or answer read.
    static std::vector<std::string> Shown(uint8_t (*step)(const std::string&),
                                          const std::string& name) {
        traced().clear();
        Events("await box Error\nkey Enter\n");
        EXPECT_EQ(step(name), 0) << name;
        return ErrorBoxes();
    }
    static uint8_t LoadList(const std::string& name) {
        return static_cast<uint8_t>(LoadListFile(name + "\xff" + "L\xff"));
    }
};

TEST_F(OnlyRegularFilesTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    [[maybe_unused]] const HangGuard guard;
    struct Kind {
        const char* name;
        void (*make)(const fs::path& path);
    } kinds[] = {
#ifndef _WIN32
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
        {"a link to /dev/zero",
         [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
        {"a link to /dev/null",
         [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
#endif
        {"a directory", [](const fs::path& path) { fs::create_directory(path); }},
    };
    const fs::path thing = HostFsPath(root + "/THING");
    for (const Kind& kind : kinds) {
        fs::remove_all(thing);
        kind.make(thing);
        // The game file, opened (10) and created (12).
        EXPECT_FALSE(RunFailing(10, "THING\xff")) << kind.name;
        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{"Error in line:1\\x1A can't open the file THING"})
            << kind.name;
        EXPECT_FALSE(RunFailing(12, "THING\xff")) << kind.name;
        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{"Error in line:1\\x1A can't created the file THING"})
            << kind.name;
        EXPECT_FALSE(DosIsOpen(scriptState.workingFile)) << kind.name;
        // A list file.
        EXPECT_EQ(Shown(LoadList, "THING"),
                  std::vector<std::string>{"Can't open the data file: THING"})
            << kind.name;
        // The answer file.
        EXPECT_EQ(Shown(TakeProgramAnswer, root + "/THING"),
                  std::vector<std::string>{"Can't read the swap data from KAV$$$$$.TMP"})
            << kind.name;
        // It is still what it was: nothing replaced it.
        EXPECT_FALSE(fs::is_regular_file(thing)) << kind.name;
    }
}

// One line never reads a file through: a first line past the bound is a
// failed read, of a list file and of the answer file alike.
TEST_F(OnlyRegularFilesTest, ALinePastTheBoundIsAFailedRead) {
    MakeFile("LONG",
             std::string(kLongestReadLine + 1, '1') + "\r\n173 L\r\n130 0 T\r\n150 1 a\r\n");
    EXPECT_EQ(Shown(LoadList, "LONG"),
              std::vector<std::string>{"Can't read data from the file: LONG in line: 1"});
    EXPECT_EQ(Shown(TakeProgramAnswer, root + "/LONG"),
              std::vector<std::string>{"Can't read the swap data from KAV$$$$$.TMP"});
    // The answer file is kept when it could not be read.
    EXPECT_TRUE(HostExists("LONG"));
}
