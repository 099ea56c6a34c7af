// ctest runs each test alone and judges it by its exit code, so code under
// test that ends the process with 0 (a close of the window, a stop taken
// up) would pass the test unseen, its later checks never run. Such an end
// in the middle of a test fails it here instead; the child of a death
// test ends as it likes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

void FailAnEndInsideATest() {
#if GTEST_HAS_DEATH_TEST
    if (testing::internal::InDeathTestChild()) return;
#endif
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    std::fprintf(stderr, "%s.%s ended the process before its end\n", test->test_suite_name(),
                 test->name());
    std::fflush(stderr);
    std::_Exit(1);
}

// The test runner's record is made first, so that it outlives the check.
[[maybe_unused]] const bool kWatching =
    testing::UnitTest::GetInstance() != nullptr && std::atexit(FailAnEndInsideATest) == 0;

}  // namespace
