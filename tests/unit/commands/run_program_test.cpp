#include <gtest/gtest.h>
#include <stdlib.h>

#include "workfile/program_runner.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.h"
#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"
#include "platform/platform.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "temp_value_marks.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "values/number_scan.h"
#include "working_file_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kHelperSettings[] = {
    "RUN_HELPER_ARGS",   "RUN_HELPER_FDS",    "RUN_HELPER_REMOVE", "RUN_HELPER_ANSWER",
    "RUN_HELPER_LOCKED", "RUN_HELPER_SIGNAL", "RUN_HELPER_EXIT",   "RUN_HELPER_SLEEP",
    "RUN_HELPER_CHILD",  "RUN_HELPER_OTHER",  "RUN_HELPER_TEMP",   "RUN_HELPER_LEAVE"};

// The letters all differ, so a single byte tells the position it was read from: offset 3 gives D.
const std::string kGameBytes = "ABCDEFGH";

// Collects the texts of the error boxes traced since the last clear, in order. Searching backwards
// from position 0 matches only at the start of a line, and 11 is the length of the prefix cut off.
std::vector<std::string> ErrorBoxes() {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind("box Error: ", 0) == 0) out.push_back(line.substr(11));
    return out;
}

std::string HostText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads by host path, outside the DOS layer under test. A file that cannot be opened gives an
// empty list, so a comparison with expected lines then fails instead of throwing.
std::vector<std::string> HostLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// True when the process is gone (or only waits to be collected) within
// two seconds.
#ifdef _WIN32
bool EndsSoon(int pid) {
    // Waiting needs no more than the SYNCHRONIZE right. A process id that cannot be opened counts
    // as ended.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (process == nullptr) return true;
    const bool ended = WaitForSingleObject(process, 2000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}
#else
// Polls up to 200 times with 10 ms between the looks, which makes the two seconds.
bool EndsSoon(int pid) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        // The stat entry disappears together with the process, so a failed read means it is gone.
        if (!std::getline(stat, text)) return true;
        // The process name stands in parentheses and may itself hold spaces or a closing one, so
        // the last parenthesis is searched for. The state letter is two places on: in "12 (tool) Z
        // 1" the parenthesis is at 8 and the Z at 10. Z is a dead process that its parent has not
        // collected yet.
        const size_t state = text.rfind(')');
        if (state != std::string::npos && state + 2 < text.size() &&
            (text[state + 2] == 'Z' || text[state + 2] == 'X'))
            return true;
        usleep(10000);
    }
    return false;
}
#endif

}  // namespace

// A fresh current directory holding the game file SAVE.DAT and the test
// program as "tool" (started as TOOL.EXE from the script's directory), with
// TEMP pointing at a directory of its own.
class RunProgramTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    // The order matters: the old TEMP is saved before it is replaced, and the scratch directory is
    // entered before paths are built from root.
    void SetUp() override {
        ScriptTest::SetUp();
        // The temp tested here is a local pointer that hides the member of the same name; the
        // member gets its value further down. savedTemp stays empty when the variable was not set.
        if (const char* temp = getenv("TEMP")) savedTemp = temp;
        for (const char* name : kHelperSettings)
            unsetenv(name);
        Enter("run");
        temp = root + "/temp";
        fs::create_directory(temp);
        setenv("TEMP", temp.c_str(), 1);
#ifdef _WIN32
        // Without .exe, as on Linux: TOOL.EXE finds it as its stand-in.
        fs::copy_file(HALVANE_RUN_HELPER, root + "/tool");
#else
        fs::create_symlink(HALVANE_RUN_HELPER, root + "/tool");
#endif
        MakeFile("SAVE.DAT", kGameBytes);
        // Relative program names are resolved against this directory, so it has to be the one that
        // holds the tool.
        scriptState.startDirectory = DosCurrentDirectory();
        // Set for every test, so that the presence of the file can also serve as proof that the
        // helper ran.
        setenv("RUN_HELPER_ARGS", ArgsFile().c_str(), 1);
    }
    void TearDown() override {
        ScriptTest::TearDown();
        for (const char* name : kHelperSettings)
            unsetenv(name);
        // An empty savedTemp means there was no TEMP before, and then it is removed again rather
        // than set to an empty text.
        if (savedTemp)
            setenv("TEMP", savedTemp->c_str(), 1);
        else
            unsetenv("TEMP");
        Leave();
    }

    std::string ArgsFile() const {
        return root + "/args.txt";
    }
    std::string AnswerFile() const {
        return temp + "/KAV$$$$$.TMP";
    }
    static void Answer(const char* line) {
        setenv("RUN_HELPER_ANSWER", line, 1);
    }
    // The TEMP the program saw, with "/" between its names, once the
    // program has been told to note it (TellTemp).
    void TellTemp() const {
        setenv("RUN_HELPER_TEMP", (root + "/temp-seen.txt").c_str(), 1);
    }
    std::string ProgramTemp() const {
        const std::vector<std::string> lines = HostLines(root + "/temp-seen.txt");
        std::string seen = lines.empty() ? std::string() : lines.front();
        std::replace(seen.begin(), seen.end(), '\\', '/');
        return seen;
    }

    // Sets the name as well as the open file, because <FN> is replaced by scriptState.fileName. A
    // failed assertion here leaves this helper but does not stop the test that called it.
    void OpenGameAt(uint32_t position) {
        scriptState.fileName = "SAVE.DAT";
        ASSERT_TRUE(DosOpen("SAVE.DAT", DosAccess::ReadWrite, scriptState.workingFile));
        ASSERT_TRUE(DosSeek(scriptState.workingFile, position));
    }

    // Runs a line that must fail with one error box, answering it; returns
    // the box's text.
    std::string RunFailing(std::string_view source) {
        // Boxes of earlier lines would be counted too if the trace were not emptied. The key press
        // is queued before the run because the box waits for it inside RunLine.
        traced().clear();
        Events("await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine(source)) << source;
        EXPECT_TRUE(HeadlessEventsDone()) << source;
        const std::vector<std::string> boxes = ErrorBoxes();
        EXPECT_EQ(boxes.size(), 1u) << source;
        // The count above is checked without stopping the test, so an empty list can get this far
        // and must not reach front().
        return boxes.empty() ? std::string() : boxes.front();
    }
    // The host paths of the files the test process held open while the
    // program ran, as the program saw them.
    std::vector<std::string> FilesOpenDuringRun(std::string_view source) {
        const std::string list = root + "/fds.txt";
        setenv("RUN_HELPER_FDS", list.c_str(), 1);
        // Answer 0 lets the command succeed without storing a value.
        Answer("0");
        EXPECT_TRUE(RunLine(source)) << source;
        // Later runs in the same test would otherwise write the list again.
        unsetenv("RUN_HELPER_FDS");
        return HostLines(list);
    }
    // Compares whole paths as text, so the path asked for must be spelled as the helper reports
    // it.
    bool Holds(const std::vector<std::string>& files, const std::string& path) const {
        for (const std::string& file : files)
            if (file == path) return true;
        return false;
    }

    // Closes the window as events say while the helper sleeps for sleep
    // seconds, and checks that the run ends at its close.
    void CloseEndsTheRun(const char* events, const char* sleep);

    std::optional<std::string> savedTemp;
    std::string temp;
};

// A name without drive or leading slash is put behind the start directory; the others stay as
// written. The result is plain joining: "..\" is not resolved, "C:EDIT.EXE" counts as having a
// drive, and an empty name gives the directory alone.
TEST_F(RunProgramTest, RelativeProgramsAreTakenFromTheScriptDirectory) {
    struct Case {
        const char* field;
        const char* path;
    } cases[] = {
        {"EDIT.EXE", "C:\\GAMES\\EDIT.EXE"},
        {"TOOLS\\EDIT.EXE", "C:\\GAMES\\TOOLS\\EDIT.EXE"},
        {"..\\EDIT.EXE", "C:\\GAMES\\..\\EDIT.EXE"},
        {"C:EDIT.EXE", "C:EDIT.EXE"},
        {"D:\\BIN\\EDIT.EXE", "D:\\BIN\\EDIT.EXE"},
        {"\\BIN\\EDIT.EXE", "\\BIN\\EDIT.EXE"},
        {"/usr/bin/tool", "/usr/bin/tool"},
        {"", "C:\\GAMES\\"},
    };
    // The directory ends in its backslash, since the expected paths show none being added.
    scriptState.startDirectory = "C:\\GAMES\\";
    for (const Case& c : cases)
        EXPECT_EQ(ProgramPath(c.field), c.path) << c.field;
}

// The result tells whether the file name was put in, which decides if the working file is closed
// for the run. Placeholders are matched in capitals with both brackets. Spaces in the string value
// become underscores, so "A B " turns into "A_B_" and stays one argument.
TEST_F(RunProgramTest, EachPlaceholderIsReplacedAtItsFirstPlaceOnly) {
    struct Case {
        std::string parameters;
        std::string replaced;
        bool fileNamed;
    } cases[] = {
        {"<FN> <TB>", "SAVE.DAT 7", true},
        {"<TB> <TB>", "7 <TB>", false},
        {"<TW> <TS> <TI> <TL>", "65535 -128 -32768 -2147483648", false},
        {"x<TT>y", "xA_B_y", false},
        {"<TL><TI><TS><TW><TB>", "-2147483648-32768-128655357", false},
        {"<tb> <TB <FN", "<tb> <TB <FN", false},
        {"", "", false},
        // Cut at 255 after each replacement: the long integer pushes the
        // file name placeholder out before its turn comes.
        {std::string(244, 'x') + "<TL>" + "<FN>", std::string(244, 'x') + "-2147483648", false},
        {std::string(247, 'x') + "<TL><FN>", std::string(247, 'x') + "-2147483", false},
    };
    // The lowest long integer takes 11 characters, which drives the cut. After 244 x's the text
    // grows to 244 + 11 + 4 = 259, and cutting at 255 removes exactly <FN>. After 247 x's only 8
    // of the 11 characters remain, "-2147483".
    scriptState.tempByte = 7;
    scriptState.tempWord = 65535;
    scriptState.tempShortInt = -128;
    scriptState.tempInteger = -32768;
    scriptState.tempLongInt = INT32_MIN;
    scriptState.tempString = "A B ";
    scriptState.fileName = "SAVE.DAT";
    for (const Case& c : cases) {
        // The replacement is done in place, so each case works on a copy and keeps its source for
        // the messages.
        std::string text = c.parameters;
        EXPECT_EQ(ReplacePlaceholders(text), c.fileNamed) << c.parameters;
        EXPECT_EQ(text, c.replaced) << c.parameters;
    }
}

// Argument zero is KAV, not the program's name. The tail is split at runs of spaces, and leading
// or trailing ones add no empty argument.
TEST_F(RunProgramTest, TheProgramGetsTheWordsOfTheTailAsItsArguments) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"254 TOOL.EXE", {"KAV"}},
        {"254 tool <FN> <TB>", {"KAV", "SAVE.DAT", "7"}},
        {"254   TOOL.EXE   a   b  <TT>  ", {"KAV", "a", "b", "A_B"}},
        // No shell sees the tail: its special characters are plain text.
        {"254 TOOL.EXE ; touch made | $(touch made) `touch made` >made",
         {"KAV", ";", "touch", "made", "|", "$(touch", "made)", "`touch", "made`", ">made"}},
    };
    scriptState.tempByte = 7;
    scriptState.tempString = "A B";
    for (const Case& c : cases) {
        // The case with <FN> needs an open file, as the command refuses the name otherwise. Each
        // case closes it again before the next one opens it.
        OpenGameAt(0);
        Answer("0");
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_EQ(HostLines(ArgsFile()), c.arguments) << c.line;
        DosClose(scriptState.workingFile);
    }
    // A shell would have created this file in the current directory, through either touch or the
    // redirection.
    EXPECT_FALSE(fs::exists(root + "/made"));
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(RunProgramTest, TheAnswerGoesIntoTheFieldOfItsType) {
    struct Case {
        const char* answer;
        uint8_t result;
        int type;  // the field that changes; 0: none
        int64_t value;
    } cases[] = {
        {"2 $FF", 2, 2, 255},        {"  1   200  ", 1, 1, 200},  {"3 -5", 3, 3, -5},
        {"4 -300", 4, 4, -300},      {"5-100000", 5, 5, -100000}, {"0", kRunNoValue, 0, 0},
        {"0 12", kRunNoValue, 0, 0}, {"  0", kRunNoValue, 0, 0},
    };
    for (const Case& c : cases) {
        MarkTempValue();
        Answer(c.answer);
        std::string fields = "TOOL.EXE\xff\xff";
        EXPECT_EQ(RunProgram(fields), c.result) << c.answer;
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(TempNumber(type), type == c.type ? c.value : MarkedNumber(type))
                << c.answer << " type " << type;
        EXPECT_FALSE(fs::exists(AnswerFile())) << c.answer;
        EXPECT_TRUE(fs::is_empty(temp)) << c.answer;
    }
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(RunProgramTest, AnAnswerThatCannotBeTakenEndsTheScript) {
    struct Case {
        const char* answer;
        const char* message;
    } cases[] = {
        {"7 1", "Wrong data in the swap file KAV$$$$$.TMP"},
        {"6 abc", "Wrong data in the swap file KAV$$$$$.TMP"},
#ifndef _WIN32
        // Windows has no empty variable: setting one to "" removes it.
        {"", "Wrong data in the swap file KAV$$$$$.TMP"},
#endif
        {"  ", "Wrong data in the swap file KAV$$$$$.TMP"},
        {"x1", "Wrong data in the swap file KAV$$$$$.TMP"},
        {"-1", "Wrong data in the swap file KAV$$$$$.TMP"},
        {"1 abc", "Conversion error or value is out range!"},
        {"5", "Conversion error or value is out range!"},
    };
    for (const Case& c : cases) {
        MarkTempValue();
        Answer(c.answer);
        EXPECT_EQ(RunFailing("254 TOOL.EXE"), c.message) << c.answer;
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(TempNumber(type), MarkedNumber(type)) << c.answer << " type " << type;
        EXPECT_FALSE(fs::exists(AnswerFile())) << c.answer;
        EXPECT_TRUE(fs::is_empty(temp)) << c.answer;
    }
}

TEST_F(RunProgramTest, FailuresOfTheRunAreShownAndTheFileStandsOpenAgain) {
    struct Case {
        const char* line;
        const char* setting;  // one RUN_HELPER_ setting
        const char* value;
        const char* message;
    } cases[] = {
        {"254 NOPE.EXE <FN>", "RUN_HELPER_ANSWER", "0",
         "DOS error nr: 2 when run the external program: NOPE.EXE"},
        {"254 SAVE.DAT <FN>", "RUN_HELPER_ANSWER", "0",
         "DOS error nr: 5 when run the external program: SAVE.DAT"},
        {"254 TOOL.EXE <FN>", "RUN_HELPER_EXIT", "3", "External program: TOOL.EXE error nr: 3"},
#ifdef _WIN32
        // Ended as by Ctrl+C: STATUS_CONTROL_C_EXIT, beyond a byte.
        {"254 TOOL.EXE <FN>", "RUN_HELPER_SIGNAL", "15",
         "External program: TOOL.EXE error nr: 314"},
#else
        {"254 TOOL.EXE <FN>", "RUN_HELPER_SIGNAL", "15",
         "External program: TOOL.EXE error nr: 271"},
#endif
        {"254 TOOL.EXE <FN>", "RUN_HELPER_EXIT", "0", "Can't read the swap data from KAV$$$$$.TMP"},
        {"254 TOOL.EXE <FN>", "RUN_HELPER_LOCKED", "1", "Can't delete the swap file KAV$$$$$.TMP"},
    };
    for (const Case& c : cases) {
        OpenGameAt(3);
        for (const char* name : kHelperSettings)
            if (std::string_view(name) != "RUN_HELPER_ARGS") unsetenv(name);
        if (std::string_view(c.setting) == "RUN_HELPER_LOCKED") Answer("1 9");
        setenv(c.setting, c.value, 1);
        EXPECT_EQ(RunFailing(c.line), c.message) << c.line << " " << c.setting;
        EXPECT_TRUE(DosIsOpen(scriptState.workingFile)) << c.line << " " << c.setting;
        EXPECT_EQ(Position(), 3u) << c.line << " " << c.setting;
        // The program's own TEMP folder is gone, its read-only answer too.
        EXPECT_TRUE(fs::is_empty(temp)) << c.line << " " << c.setting;
        DosClose(scriptState.workingFile);
        std::error_code ignored;
        fs::permissions(AnswerFile(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove(AnswerFile(), ignored);
    }
}

// The old answer is well formed and would set the byte to 9. As the helper is told to write none,
// success here would mean the stale file had been read.
TEST_F(RunProgramTest, AnAnswerLeftFromAnEarlierRunIsNotTaken) {
    std::ofstream(AnswerFile()) << "1 9\r\n";
    scriptState.tempByte = 4;
    EXPECT_EQ(RunFailing("254 TOOL.EXE"), "Can't read the swap data from KAV$$$$$.TMP");
    EXPECT_EQ(scriptState.tempByte, 4);
}

// Each program answers in a fresh folder of its own inside TEMP: another
// editor's program answering in TEMP itself, before and during the run,
// neither passes for this one's nor loses its answer.
TEST_F(RunProgramTest, AnotherEditorsAnswerIsNeitherTakenNorErased) {
    std::ofstream(AnswerFile(), std::ios::binary) << "1 77\r\n";
    setenv("RUN_HELPER_OTHER", AnswerFile().c_str(), 1);
    TellTemp();
    Answer("1 5");
    std::string fields = "TOOL.EXE\xff\xff";
    EXPECT_EQ(RunProgram(fields), 1);
    EXPECT_EQ(scriptState.tempByte, 5);
    EXPECT_EQ(HostText(AnswerFile()), "1 66\r\n");
    const std::string seen = ProgramTemp();
    EXPECT_EQ(seen, temp + "/.KAV~PROGRAM00");
    EXPECT_EQ(Entries(temp), std::vector<std::string>{"KAV$$$$$.TMP"});
    EXPECT_TRUE(ErrorBoxes().empty());
}

// Files the program leaves in its TEMP are its own: they stay, and with
// them the folder; the next program gets another.
TEST_F(RunProgramTest, FilesTheProgramLeavesStayInItsFolder) {
    setenv("RUN_HELPER_LEAVE", "NOTES.TXT", 1);
    TellTemp();
    for (const char* folder : {".KAV~PROGRAM00", ".KAV~PROGRAM01"}) {
        Answer("2 300");
        EXPECT_TRUE(RunLine("254 TOOL.EXE")) << folder;
        EXPECT_EQ(scriptState.tempWord, 300) << folder;
        EXPECT_EQ(ProgramTemp(), temp + "/" + folder);
        EXPECT_EQ(Entries(temp + "/" + folder), std::vector<std::string>{"NOTES.TXT"});
    }
    EXPECT_EQ(Entries(temp), (std::vector<std::string>{".KAV~PROGRAM00", ".KAV~PROGRAM01"}));
}

// A folder whose lock another run holds is in use and left alone; one whose
// lock nobody holds was left by a run that was cut off: its answer goes,
// and the folder with it when nothing else is in it.
TEST_F(RunProgramTest, LeftoversOfCutOffRunsAreClearedAndFoldersInUseLeftAlone) {
    const std::string inUse = temp + "/.KAV~PROGRAM00";
    const std::string withNotes = temp + "/.KAV~PROGRAM01";
    const std::string cutOff = temp + "/.KAV~PROGRAM02";
    for (const std::string& folder : {inUse, withNotes, cutOff}) {
        fs::create_directory(folder);
        std::ofstream(folder + "/KAV$$$$$.TMP", std::ios::binary) << "1 77\r\n";
    }
    std::ofstream(inUse + ".LCK");
    std::ofstream(cutOff + ".LCK");
    std::ofstream(withNotes + "/NOTES.TXT") << "a program's own";
    DosFile held;
    ASSERT_TRUE(DosTakeLock(inUse + ".LCK", held));
    TellTemp();
    Answer("1 5");
    EXPECT_TRUE(RunLine("254 TOOL.EXE"));
    EXPECT_EQ(scriptState.tempByte, 5);
    EXPECT_EQ(ProgramTemp(), cutOff);
    EXPECT_EQ(Entries(temp),
              (std::vector<std::string>{".KAV~PROGRAM00", ".KAV~PROGRAM00.LCK", ".KAV~PROGRAM01"}));
    EXPECT_EQ(HostText(inUse + "/KAV$$$$$.TMP"), "1 77\r\n");
    EXPECT_EQ(Entries(withNotes), std::vector<std::string>{"NOTES.TXT"});
    DosClose(held);
}

// Where no folder can be made in TEMP the program gets TEMP as it is.
TEST_F(RunProgramTest, WithoutRoomForAFolderTheProgramGetsTempItself) {
    const std::string missing = root + "/missing";
    setenv("TEMP", missing.c_str(), 1);
    TellTemp();
    Answer("0");
    EXPECT_EQ(RunFailing("254 TOOL.EXE"), "Can't read the swap data from KAV$$$$$.TMP");
    EXPECT_EQ(ProgramTemp(), missing);
}

TEST_F(RunProgramTest, TheFileIsClosedForTheRunOnlyWhenItsNameIsHandedOver) {
    const std::string game = root + "/SAVE.DAT";
    OpenGameAt(3);
    // Without <FN> the program cannot know the name, and the working file stays open while it
    // runs.
    EXPECT_TRUE(Holds(FilesOpenDuringRun("254 TOOL.EXE <TB>"), game));
    EXPECT_EQ(Position(), 3u);

    EXPECT_FALSE(Holds(FilesOpenDuringRun("254 TOOL.EXE <FN>"), game));
    // Open again for reading and writing at the old place.
    EXPECT_EQ(Position(), 3u);
    // Reading at 3 gives D and moves on to 4, so the write replaces E. This shows that the file
    // was reopened for both directions and not just for reading.
    char byte = 0;
    ASSERT_TRUE(DosRead(scriptState.workingFile, &byte, 1));
    EXPECT_EQ(byte, 'D');
    ASSERT_TRUE(DosWrite(scriptState.workingFile, "e", 1));
    DosClose(scriptState.workingFile);
    std::ifstream in(game, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ABCDeFGH");
    EXPECT_TRUE(ErrorBoxes().empty());
}

// A program handed the file's name may change it: the file is backed up
// first, as before a write, and a failed backup does not stop the program.
TEST_F(RunProgramTest, TheFileHandedOverIsBackedUpFirst) {
    struct Case {
        const char* line;
        bool backupDone;     // before the run
        bool lockedBackup;   // an older backup that cannot be replaced
        const char* backup;  // afterwards, or nullptr for none
        const char* status;  // or nullptr
    } cases[] = {
        {"254 TOOL.EXE <FN>", false, false, "ABCDEFGH", nullptr},
        {"254 TOOL.EXE <FN>", false, true, "older",
         "Can't create backup file: creating backup file error"},
        {"254 TOOL.EXE <FN>", true, false, nullptr, nullptr},
        {"254 TOOL.EXE <TB>", false, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Both files are removed so that finding them later proves they come from this case.
        // Removing a file that does not exist is no error.
        fs::remove(root + "/SAVE.BAK");
        fs::remove(ArgsFile());
        if (c.lockedBackup) {
            std::ofstream(root + "/SAVE.BAK") << "older";
            fs::permissions(root + "/SAVE.BAK", fs::perms::owner_read);
        }
        scriptState.makeBackup = 1;
        scriptState.settledCount = 0;
        OpenGameAt(2);
        // True means the file already has its backup, so the run makes no second one and SAVE.BAK
        // stays absent in that case.
        scriptState.backupDone = c.backupDone;
        traced().clear();
        Answer("0");
        EXPECT_TRUE(RunLine(c.line)) << c.line;
        EXPECT_TRUE(fs::exists(ArgsFile())) << c.line;  // the program ran
        EXPECT_EQ(fs::exists(root + "/SAVE.BAK"), c.backup != nullptr) << c.line;
        if (c.backup) {
            std::ifstream in(root + "/SAVE.BAK", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.backup) << c.line;
        }
        EXPECT_EQ(StatusLines(),
                  c.status ? std::vector<std::string>{c.status} : std::vector<std::string>{})
            << c.line;
        EXPECT_EQ(Position(), 2u) << c.line;
        std::error_code none;
        // The read-only backup is made writable again so that the next case can remove it. The
        // error code covers the cases that have no backup.
        fs::permissions(root + "/SAVE.BAK", fs::perms::owner_all, fs::perm_options::add, none);
        DosClose(scriptState.workingFile);
    }
}

// The tail is 225 x's and two placeholders. With 30 T's it would be 225 + 30 + 4 = 259 long; the
// cut at 255 drops exactly <FN>. The decision to close the file must follow the text after the
// cut, not the line as written.
TEST_F(RunProgramTest, APlaceholderPushedOutByTheCutDoesNotCloseTheFile) {
    const std::string game = root + "/SAVE.DAT";
    OpenGameAt(5);
    scriptState.tempString = std::string(30, 'T');
    const std::string line = "254 TOOL.EXE " + std::string(225, 'x') + "<TT><FN>";
    EXPECT_TRUE(Holds(FilesOpenDuringRun(line), game));
    EXPECT_EQ(Position(), 5u);
    EXPECT_EQ(HostLines(ArgsFile()),
              (std::vector<std::string>{"KAV", std::string(225, 'x') + std::string(30, 'T')}));
}

// A remembered name is not enough: <FN> also needs an open working file. The check comes before
// the start, which the absent arguments file proves.
TEST_F(RunProgramTest, TheFileNameWithNoOpenFileStartsNothing) {
    scriptState.fileName = "LAST.DAT";
    Answer("0");
    EXPECT_EQ(RunFailing("254 TOOL.EXE <FN>"), "Can't read data from the file: LAST.DAT");
    EXPECT_FALSE(fs::exists(ArgsFile()));
}

TEST_F(RunProgramTest, AFileThatCannotBeOpenedAgainIsLeftClosed) {
    OpenGameAt(2);
    Answer("0");
    const std::string game = root + "/SAVE.DAT";
    // The helper deletes the game file while it is closed for the run, so opening it again has to
    // fail.
    setenv("RUN_HELPER_REMOVE", game.c_str(), 1);
    EXPECT_EQ(RunFailing("254 TOOL.EXE <FN>"),
              "Can't reopen the data file: SAVE.DAT|You must restart this script!");
    EXPECT_FALSE(DosIsOpen(scriptState.workingFile));
}

TEST_F(RunProgramTest, TheScriptGoesOnAfterAnAnswerWithTheScreenAsItWas) {
    Pattern(0, 0, 639, 479);
    // The pixels are taken before the pointer is shown, so the comparison at the end holds only if
    // the pointer is hidden and the drawn pattern is back in place.
    const std::vector<uint8_t> before = ScreenPixels();
    ShowPointer();
    Answer("0");
    EXPECT_TRUE(RunLine("254 TOOL.EXE"));
    EXPECT_FALSE(PointerVisible());
    Answer("4 -2");
    EXPECT_TRUE(RunLine("254 TOOL.EXE"));
    EXPECT_EQ(scriptState.tempInteger, -2);
    EXPECT_EQ(ScreenPixels(), before);
}

// A program that hangs is ended from the window: Esc or closing the window
// asks, and Yes ends it with the processes it started. The command then
// fails as for a killed program, with the file open again at its place.
TEST_F(RunProgramTest, AHangingProgramIsEndedWhenThePlayerSaysSo) {
    // Time for the helper to start its child and name it: a program start
    // takes some 70 ms under wine, 3 ms on Linux.
#ifdef _WIN32
    const std::string started = "wait 1000\n";
#else
    const std::string started = "wait 20\n";
#endif
    struct Case {
        std::string events;
        size_t questions;
    } cases[] = {
        {started + "key Esc\nawait box Question\nkey y\n", 1},
        {started + "close\nawait box Question\nkey y\n", 1},
        {started + "key x\nkey Esc\nawait box Question\nkey n\nwait 20\nkey Esc\n"
                   "await box Question\nkey y\n",
         2},
    };
    const std::string childFile = root + "/child.txt";
    setenv("RUN_HELPER_SLEEP", "30", 1);
    setenv("RUN_HELPER_CHILD", childFile.c_str(), 1);
    for (const Case& c : cases) {
        OpenGameAt(3);
        traced().clear();
        Events(c.events + "await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine("254 TOOL.EXE <FN>")) << c.events;
        EXPECT_TRUE(HeadlessEventsDone()) << c.events;
        size_t questions = 0;
        for (const std::string& line : traced())
            if (line == "box Question: Stop the external program?") ++questions;
        EXPECT_EQ(questions, c.questions) << c.events;
        EXPECT_EQ(ErrorBoxes(),
                  std::vector<std::string>{"External program: TOOL.EXE error nr: 265"})
            << c.events;
        EXPECT_TRUE(DosIsOpen(scriptState.workingFile)) << c.events;
        EXPECT_EQ(Position(), 3u) << c.events;
        DosClose(scriptState.workingFile);
        const std::vector<std::string> child = HostLines(childFile);
        ASSERT_EQ(child.size(), 1u) << c.events;
        EXPECT_TRUE(EndsSoon(std::stoi(child[0]))) << c.events;
        EXPECT_TRUE(fs::is_empty(temp)) << c.events;
        fs::remove(childFile);
    }
}

// The stop question goes by itself when the program ends meanwhile, and the
// script goes on with the program's answer; a close answered No keeps the
// run going.
TEST_F(RunProgramTest, TheStopQuestionGoesWhenTheProgramEndsByItself) {
    struct Case {
        std::string events;
        const char* answer;
    } cases[] = {
        {"wait 20\nkey Esc\nawait box Question\n", "answer: withdrawn"},
        {"wait 20\nclose\nawait box Question\nkey n\n", "answer: no"},
    };
    setenv("RUN_HELPER_SLEEP", "1", 1);
    for (const Case& c : cases) {
        OpenGameAt(3);
        traced().clear();
        Answer("2 513");
        Events(c.events);
        EXPECT_TRUE(RunLine("254 TOOL.EXE <FN>")) << c.events;
        EXPECT_EQ(scriptState.tempWord, 513) << c.events;
        EXPECT_EQ(traced(),
                  (std::vector<std::string>{"window: Question",
                                            "box Question: Stop the external program?", c.answer}))
            << c.events;
        EXPECT_EQ(Position(), 3u) << c.events;
        DosClose(scriptState.workingFile);
    }
}

// Closes of the window that reach the guard the test puts in place of the
// run's own (whose close would end the test's process).
int closesSeen = 0;
bool CountClose() {
    ++closesSeen;
    return false;
}

// Once the program has ended, a close of the window acts at the next
// dialog as it would had no program run, whatever the player said while it
// ran: a close the question did not answer acts once, when the program
// ends, and not again after the next program (the guard here declines it,
// as the record editor's may); a close or an Esc answered No leaves
// nothing behind. The script goes on with the program's answer.
TEST_F(RunProgramTest, AfterTheProgramACloseActsAtTheNextDialog) {
    const struct {
        const char* whileItRuns;
        int closesAtItsEnd;
    } cases[] = {
        {"wait 20\nclose\nawait box Question\n", 1},
        {"", 0},
        {"wait 20\nclose\nawait box Question\nkey n\n", 0},
        {"wait 20\nkey Esc\nawait box Question\nkey n\n", 0},
    };
    setenv("RUN_HELPER_SLEEP", "1", 1);
    const CloseGuard runGuard = HostSetCloseGuard(CountClose);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whileItRuns);
        OpenGameAt(3);
        closesSeen = 0;
        Answer("2 513");
        Events(c.whileItRuns);
        EXPECT_TRUE(RunLine("254 TOOL.EXE <FN>"));
        EXPECT_EQ(scriptState.tempWord, 513);
        EXPECT_EQ(Position(), 3u);
        EXPECT_EQ(closesSeen, c.closesAtItsEnd);
        traced().clear();
        Events("await box Information\nclose\nwait 20\nkey Enter\n");
        ShowInformation("Next");
        EXPECT_TRUE(HeadlessEventsDone());
        EXPECT_EQ(closesSeen, c.closesAtItsEnd + 1);
        EXPECT_EQ(traced(), (std::vector<std::string>{"window: Information",
                                                      "box Information: Next", "answer: ok"}));
        DosClose(scriptState.workingFile);
    }
    HostSetCloseGuard(runGuard);
}

// A close the question did not answer ends the run as a close does, once
// the program has ended and the file stands open again. One run a test:
// on Windows the run that ends is a new start of the test, which must
// reach its end the way the first did.
void RunProgramTest::CloseEndsTheRun(const char* events, const char* sleep) {
    // The new start has a scratch directory of its own: the helper's child
    // is named in a place both know, one of the test's own.
    const std::string childFile = ::testing::TempDir() + "/halvane-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                  "-child.txt";
    fs::remove(childFile);
    setenv("RUN_HELPER_CHILD", childFile.c_str(), 1);
    setenv("RUN_HELPER_SLEEP", sleep, 1);
    EXPECT_EXIT(
        {
            OpenGameAt(3);
            traced().clear();
            Events(events);
            HostSetQuitHandler(+[] {
                uint32_t position = 0;
                const bool open = DosPosition(scriptState.workingFile, position);
                std::fprintf(stderr, "closed after %s, the file %s at %u\n",
                             traced().back().c_str(), open ? "open" : "closed", unsigned(position));
            });
            RunLine("254 TOOL.EXE <FN>");
        },
        ::testing::ExitedWithCode(0), "closed after answer: withdrawn, the file open at 3");
    const std::vector<std::string> child = HostLines(childFile);
    ASSERT_EQ(child.size(), 1u);
    EXPECT_TRUE(EndsSoon(std::stoi(child[0])));
    fs::remove(childFile);
}

TEST_F(RunProgramTest, ACloseEndsTheRunWhenTheProgramEndsWhileTheQuestionIsUp) {
    CloseEndsTheRun("wait 20\nclose\nawait box Question\n", "1");
}

// The first close waits long enough for the helper to have started its
// child (a slow start under wine would otherwise be ended before it).
TEST_F(RunProgramTest, ASecondCloseWhileTheQuestionIsUpEndsTheProgramAndTheRun) {
    CloseEndsTheRun("wait 300\nclose\nawait box Question\nwait 20\nclose\n", "30");
}

// The file's bytes that cannot be put on the disk before it is handed over
// stop the run before the program starts: the program would find the file
// without them.
TEST_F(RunProgramTest, AFailedFlushBeforeTheFileIsHandedOverStartsNothing) {
    OpenGameAt(2);
    Answer("0");
    DosFailNth(DosOperation::Flush, 1, DosFault::IoError);
    EXPECT_EQ(RunFailing("254 TOOL.EXE <FN>"),
              "Can't close the file: SAVE.DAT|before start an external program.");
    DosClearFaults();
    EXPECT_FALSE(fs::exists(ArgsFile()));
    EXPECT_FALSE(DosIsOpen(scriptState.workingFile));
}
