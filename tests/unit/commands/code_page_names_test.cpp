// Names written in the script's code page 852 on the host: Windows gets the
// characters they stand for, POSIX the bytes as written (beside a UTF-8
// host name the script finds).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "lists/selection_list.h"
#include "script/script_state.h"
#include "working_file_fixture.h"

namespace fs = std::filesystem;

namespace {

// The host name of a name the script writes in code page 852, as each host
// makes it: "NOWY_\x9D.DAT" is NOWY_Ł.DAT on Windows, the bytes on POSIX.
struct MadeName {
    const char* windows;
    const char* posix;
};

#ifdef _WIN32
const char* HostNameOf(const MadeName& name) {
    return name.windows;
}
#else
const char* HostNameOf(const MadeName& name) {
    return name.posix;
}
#endif

class CodePageNamesTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        if (const char* value = getenv("TEMP")) savedTemp = value;
        Enter("names");
        fs::create_directory(HostFsPath(root + "/temp"));
        setenv("TEMP", (root + "/temp").c_str(), 1);
        scriptState.startDirectory = DosCurrentDirectory();
        scriptState.makeBackup = 1;
        scriptState.selectionList = HeapBlock(kSelectionListBytes);
    }
    void TearDown() override {
        ScriptTest::TearDown();
        unsetenv("RUN_HELPER_ANSWER");
        if (!savedTemp.empty())
            setenv("TEMP", savedTemp.c_str(), 1);
        else
            unsetenv("TEMP");
        Leave();
    }
    std::string savedTemp;
};

TEST_F(CodePageNamesTest, FilesNamedWithPolishLettersOpenAreBackedUpAndAreMade) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> hostFiles;  // UTF-8 names
        std::vector<std::string> lines;                              // code page 852
        const char* events;
        MadeName made;  // a host file the lines leave, or none
        const char* content;
        int tempByte;  // afterwards
    } cases[] = {
        // ZAPIS_Ł.DAT opened and written: its backup is ZAPIS_Ł.BAK.
        {"backup",
         {{"ZAPIS_\xC5\x81.DAT", "old"}},
         {"10 ZAPIS_\x9D.DAT", "90 7"},
         "",
         {"ZAPIS_\xC5\x81.BAK", "ZAPIS_\x9D.BAK"},
         "old",
         0},
        {"backup in any case",
         {{"zapis_\xC5\x82.dat", "old"}},
         {"10 ZAPIS_\x88.DAT", "90 7"},
         "",
         {"ZAPIS_\xC5\x82.BAK", "ZAPIS_\x88.BAK"},
         "old",
         0},
        {"create",
         {},
         {"12 NOWY_\x9D.DAT", "90 7"},
         "",
         {"NOWY_\xC5\x81.DAT", "NOWY_\x9D.DAT"},
         "\x07",
         0},
        // The code page bytes of ńść (E4 98 86) are UTF-8 as well: a name of
        // a DOS path is code page 852 all the same.
        {"create in a folder of such a name",
         {{"GRY_\xC5\x81/x", ""}},
         {"12 GRY_\x9D\\\xE4\x98\x86.DAT", "90 7"},
         "",
         {"GRY_\xC5\x81/\xC5\x84\xC5\x9B\xC4\x87.DAT", "GRY_\xC5\x81/\xE4\x98\x86.DAT"},
         "\x07",
         0},
        {"list file",
         {{"LISTY/BRO\xC5\x83.LST", "173 BRONIE\r\n130 1 Bronie\r\n150 5 Miecz\r\n"}},
         {"155 LISTY\\BRO\xE3.LST BRONIE"},
         "await list\nkey Enter\n",
         {nullptr, nullptr},
         nullptr,
         5},
        {"program",
         {},
         {"254 NARZ\xA8"
          "DZIE.EXE"},
         "",
         {nullptr, nullptr},
         nullptr,
         9},
    };
#ifdef _WIN32
    fs::copy_file(HALVANE_RUN_HELPER, HostFsPath(root + "/NARZ\xC4\x98"
                                                        "DZIE"));
#else
    fs::create_symlink(HALVANE_RUN_HELPER, root +
                                               "/NARZ\xC4\x98"
                                               "DZIE");
#endif
    setenv("RUN_HELPER_ANSWER", "1 9", 1);
    for (const Case& c : cases) {
        for (const auto& [name, content] : c.hostFiles)
            MakeFile(name, content);
        scriptState.settledCount = 0;
        scriptState.tempByte = 0;
        traced().clear();
        Events(c.events);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(RunLine(line)) << c.what << ": " << line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.what;
        EXPECT_TRUE(StatusLines().empty()) << c.what << ": " << StatusLines().front();
        EXPECT_EQ(scriptState.tempByte, c.tempByte) << c.what;
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        if (const char* made = HostNameOf(c.made)) {
            EXPECT_TRUE(HostExists(made)) << c.what;
            EXPECT_EQ(ReadHostFile(made), c.content) << c.what;
        }
    }
}

}  // namespace
