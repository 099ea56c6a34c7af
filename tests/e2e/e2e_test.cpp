// Every folder under cases/ is one test: the script is packed into an
// editor, run headless and what it left compared with the folder's files.
#include <gtest/gtest.h>

#include <string>

#include "e2e_case.h"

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

TEST(LineDiff, MarksLinesOnlyExpectedAndOnlyFound) {
    EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nx\nc\nd\n"), "  a\n- b\n+ x\n  c\n+ d\n");
}

}  // namespace
