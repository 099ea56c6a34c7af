// Every folder under cases/ is one test: the script is packed into an
// editor, run headless and what it left compared with the folder's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_case.h"
#include "run_program.h"

namespace {

class EndToEnd : public testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, Run) {
    if (!HALVANE_RUNNER_BUILT) GTEST_SKIP() << "the runner is not part of this build";
    const E2eOutcome outcome =
        RunCase(std::string(E2E_CASES_DIR) + "/" + GetParam(), {HALVANE_PACK_TOOL, HALVANE_RUNNER});
    EXPECT_TRUE(outcome.ok) << "case " << GetParam() << ":\n" << outcome.report;
}

std::string CaseTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(ListCases(E2E_CASES_DIR)),
                         CaseTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

// halvane-pack run: the script runs where the author stands, with the
// environment's settings, and the temporary editor goes away again.
TEST(PackRun, RunsInTheCurrentDirectoryPassesTheExitCodeOnAndCleansUp) {
    if (!HALVANE_RUNNER_BUILT) GTEST_SKIP() << "the runner is not part of this build";
    namespace fs = std::filesystem;
    const std::string dir = MakeTempDir("hve-run-", "/tmp");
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
    const std::string trace = ReadFileBytes(dir + "/trace.txt");
    // The title shows the temporary editor, named after the script.
    EXPECT_EQ(trace.rfind("window: Script Halvane [", 0), 0u) << trace;
    EXPECT_NE(trace.find("/try]\nstatus: Trying a script\n"), std::string::npos) << trace;
    EXPECT_TRUE(fs::exists(work + "/here.png"));
    EXPECT_TRUE(fs::is_empty(tmp));

    SetVariable(spec.environment, "HALVANE_NO_MOUSE", "1");
    EXPECT_EQ(RunProgram(spec), 4);
    EXPECT_TRUE(fs::is_empty(tmp));

    spec.args = {"run", dir + "/missing.txt", "--runner", HALVANE_RUNNER};
    EXPECT_EQ(RunProgram(spec), 1);
    fs::remove_all(dir);
}

TEST(LineDiff, MarksLinesOnlyExpectedAndOnlyFound) {
    EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nx\nc\nd\n"), "  a\n- b\n+ x\n  c\n+ d\n");
}

}  // namespace
