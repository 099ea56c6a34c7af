// Every folder under cases/ is one test: the script is packed into an
// editor, run headless and what it left compared with the folder's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e_case.h"
#include "run_program.h"

namespace {

// A short folder for runs whose paths the window title shows whole.
#ifdef _WIN32
constexpr const char* kShortTemp = "C:/tmp";
#else
constexpr const char* kShortTemp = "/tmp";
#endif

// A case folder, named by its path from tests/e2e/.
class EndToEnd : public testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, Run) {
    if (!HALVANE_RUNNER_BUILT) GTEST_SKIP() << "the runner is not part of this build";
    const E2eOutcome outcome =
        RunCase(std::string(E2E_DIR) + "/" + GetParam(),
                {HALVANE_PACK_TOOL, HALVANE_RUNNER, E2E_SOURCE_DIR, E2E_BUILD_DIR});
    EXPECT_TRUE(outcome.ok) << "case " << GetParam() << ":\n" << outcome.report;
}

// The case folders of a group (cases, examples, tutorial) as parameters.
std::vector<std::string> CasesIn(const std::string& group) {
    std::vector<std::string> names;
    for (const std::string& name : ListCases(std::string(E2E_DIR) + "/" + group))
        names.push_back(group + "/" + name);
    return names;
}

// The runs the guides show: the demo's tour, the examples', the tutorial's.
std::vector<std::string> GuideCases() {
    std::vector<std::string> names = {"demo"};
    for (const char* group : {"examples", "tutorial"})
        for (const std::string& name : CasesIn(group))
            names.push_back(name);
    return names;
}

// cases/NAME is NAME; the guides' folders keep their group (examples_roster).
std::string CaseTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    if (name.rfind("cases/", 0) == 0) name.erase(0, 6);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(CasesIn("cases")), CaseTestName);
INSTANTIATE_TEST_SUITE_P(Guides, EndToEnd, testing::ValuesIn(GuideCases()), CaseTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

// halvane-pack run: the script runs where the author stands, with the
// environment's settings, and the temporary editor goes away again.
TEST(PackRun, RunsInTheCurrentDirectoryPassesTheExitCodeOnAndCleansUp) {
    if (!HALVANE_RUNNER_BUILT) GTEST_SKIP() << "the runner is not part of this build";
    namespace fs = std::filesystem;
    const std::string dir = MakeTempDir("hve-run-", kShortTemp);
    ASSERT_FALSE(dir.empty());
    const std::string tmp = dir + "/tmp", work = dir + "/work";
    fs::create_directories(tmp);
    fs::create_directories(work);
    std::ofstream(dir + "/try.txt") << ";Trying a script\n170 A box\n172\n";
    std::ofstream(dir + "/events.txt") << "await box Information\nshot here.png\nkey Enter\n";

    ProgramSpec spec;
    spec.program = HALVANE_PACK_TOOL;
    spec.args = {"run", dir + "/try.txt", "--runner", HALVANE_RUNNER};
    spec.directory = work;
    spec.environment = EnvironmentWithout({"HALVANE_", "TEMP", "TMPDIR"});
    SetVariable(spec.environment, "HALVANE_VIDEO", "headless");
    SetVariable(spec.environment, "HALVANE_INPUT", dir + "/events.txt");
    SetVariable(spec.environment, "HALVANE_TRACE", dir + "/trace.txt");
    SetVariable(spec.environment, "TMPDIR", tmp);
    SetVariable(spec.environment, "TEMP", tmp);
    spec.outputPath = dir + "/stdout.txt";
    EXPECT_EQ(RunProgram(spec), 0);
    std::string trace = ReadFileBytes(dir + "/trace.txt");
    // The title shows the script, not the temporary editor (on Windows with
    // backslashes).
    std::replace(trace.begin(), trace.end(), '\\', '/');
    EXPECT_EQ(
        trace.rfind("window: Script Halvane [" + dir + "/try.txt]\nstatus: Trying a script\n", 0),
        0u)
        << trace;
    EXPECT_TRUE(fs::exists(work + "/here.png"));
    EXPECT_TRUE(fs::is_empty(tmp));

    SetVariable(spec.environment, "HALVANE_NO_MOUSE", "1");
    EXPECT_EQ(RunProgram(spec), 4);
    EXPECT_TRUE(fs::is_empty(tmp));

    spec.args = {"run", dir + "/missing.txt", "--runner", HALVANE_RUNNER};
    EXPECT_EQ(RunProgram(spec), 1);
    fs::remove_all(dir);
}

// True when the process is gone (or only waits to be collected) within two
// seconds.
bool EndsSoon(const std::string& pid) {
    for (int i = 0; i < 200; ++i) {
        const std::string stat = ReadFileBytes("/proc/" + pid + "/stat");
        const size_t state = stat.rfind(')');
        if (stat.empty() ||
            (state != std::string::npos && state + 2 < stat.size() && stat[state + 2] == 'Z'))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A stop signal sent to the runner while a program it started runs ends
// that program and its children, leaves no swap file and ends the run with
// the farewell line and the exit line.
TEST(StopSignals, EndTheRunningProgramAndTheRunCleanly) {
    if (!HALVANE_RUNNER_BUILT) GTEST_SKIP() << "the runner is not part of this build";
    namespace fs = std::filesystem;
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        const std::string dir = MakeTempDir("hve-signal-", "/tmp");
        ASSERT_FALSE(dir.empty());
        const std::string temp = dir + "/temp", work = dir + "/work";
        fs::create_directories(temp);
        fs::create_directories(work);
        std::ofstream(dir + "/script.txt")
            << ";Starts the program\n254 TOOL.EXE\n;Not reached\n172\n";
        std::ofstream(work + "/TOOL")
            << "#!/bin/sh\nsleep 30 &\necho $! > child.pid\nkill -" << signal << " $PPID\nwait\n";
        chmod((work + "/TOOL").c_str(), 0755);

        ASSERT_EQ(
            PackEditor(HALVANE_PACK_TOOL, HALVANE_RUNNER, dir + "/script.txt", dir + "/EDITOR.EXE"),
            0);

        ProgramSpec run;
        run.program = dir + "/EDITOR.EXE";
        run.directory = work;
        run.environment = EnvironmentWithout({"HALVANE_", "TEMP"});
        SetVariable(run.environment, "HALVANE_VIDEO", "headless");
        SetVariable(run.environment, "HALVANE_TRACE", dir + "/trace.txt");
        SetVariable(run.environment, "TEMP", temp);
        run.outputPath = dir + "/stdout.txt";
        run.timeoutSeconds = 20;
        EXPECT_EQ(RunProgram(run), 0) << signal;
        const std::string trace = ReadFileBytes(dir + "/trace.txt");
        EXPECT_NE(trace.find("status: Starts the program\nexit: 0\n"), std::string::npos)
            << signal << "\n"
            << trace;
        EXPECT_NE(ReadFileBytes(run.outputPath).find("\nThank You for use my program. Tolvik\n"),
                  std::string::npos)
            << signal;
        EXPECT_TRUE(fs::is_empty(temp)) << signal;
        std::string child = ReadFileBytes(work + "/child.pid");
        while (!child.empty() && child.back() == '\n')
            child.pop_back();
        ASSERT_FALSE(child.empty()) << signal;
        EXPECT_TRUE(EndsSoon(child)) << signal;
        fs::remove_all(dir);
    }
}

// Two editors at once in one TEMP, each starting a program that answers
// while the other's runs: each takes its own program's answer, and TEMP is
// left as it was.
TEST(TwoEditors, EachTakesItsOwnProgramsAnswer) {
    if (!HALVANE_RUNNER_BUILT) GTEST_SKIP() << "the runner is not part of this build";
    namespace fs = std::filesystem;
    const std::string dir = MakeTempDir("hve-two-", "/tmp");
    ASSERT_FALSE(dir.empty());
    const std::string temp = dir + "/temp";
    fs::create_directories(temp);
    std::ofstream(dir + "/script.txt")
        << ";Takes the answer\n10 save.dat\n254 TOOL.EXE\n90 <TEMP>\n172\n";
    ASSERT_EQ(
        PackEditor(HALVANE_PACK_TOOL, HALVANE_RUNNER, dir + "/script.txt", dir + "/EDITOR.EXE"), 0);

    // The first program answers 1 and ends only once the second has
    // answered 2 after it.
    const std::string wait =
        "i=0; while [ ! -f \"$1\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n";
    const std::string answer = "printf '1 %s\\r\\n' \"$2\" > \"$TEMP/KAV\\$\\$\\$\\$\\$.TMP\"\n";
    const struct {
        const char* name;
        std::string tool;
    } editors[] = {
        {"first", "#!/bin/sh\nset -- ../second.done 1\n" + answer + "touch ../first.done\n" + wait},
        {"second",
         "#!/bin/sh\nset -- ../first.done 2\n" + wait + answer + "touch ../second.done\n"},
    };
    std::vector<ProgramSpec> runs;
    for (const auto& editor : editors) {
        const std::string work = dir + "/" + editor.name;
        fs::create_directories(work);
        std::ofstream(work + "/save.dat", std::ios::binary) << '\0';
        std::ofstream(work + "/TOOL") << editor.tool;
        chmod((work + "/TOOL").c_str(), 0755);
        ProgramSpec run;
        run.program = dir + "/EDITOR.EXE";
        run.directory = work;
        run.environment = EnvironmentWithout({"HALVANE_", "TEMP"});
        SetVariable(run.environment, "HALVANE_VIDEO", "headless");
        SetVariable(run.environment, "TEMP", temp);
        run.timeoutSeconds = 30;
        runs.push_back(run);
    }
    int codes[2] = {-1, -1};
    std::thread first([&] { codes[0] = RunProgram(runs[0]); });
    std::thread second([&] { codes[1] = RunProgram(runs[1]); });
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(codes[i], 0) << editors[i].name;
        EXPECT_EQ(ReadFileBytes(runs[i].directory + "/save.dat"), std::string(1, char(i + 1)))
            << editors[i].name;
    }
    EXPECT_TRUE(fs::is_empty(temp));
    fs::remove_all(dir);
}

TEST(LineDiff, MarksLinesOnlyExpectedAndOnlyFound) {
    EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nx\nc\nd\n"), "  a\n- b\n+ x\n  c\n+ d\n");
}

}  // namespace
