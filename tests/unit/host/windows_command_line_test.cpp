#include "host/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WindowsArgumentLine, QuotesOnlyWhatTheRuntimeWouldSplit) {
    struct Case {
        std::vector<std::string> words;
        std::string line;
    };
    const Case cases[] = {
        {{"KAV", "7"}, R"("C:/t/x.exe" KAV 7)"},
        {{"c:\\dir\\", "a\\\\b"}, R"("C:/t/x.exe" c:\dir\ a\\b)"},
        {{""}, R"("C:/t/x.exe" "")"},
        {{"two words"}, R"("C:/t/x.exe" "two words")"},
        {{"tab\there"}, "\"C:/t/x.exe\" \"tab\there\""},
        {{"a\"b"}, R"("C:/t/x.exe" "a\"b")"},
        {{"end\\ x\\"}, R"("C:/t/x.exe" "end\ x\\")"},
        {{"q\\\"x"}, R"("C:/t/x.exe" "q\\\"x")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsArgumentLine("C:/t/x.exe", c.words), c.line) << c.line;
}

}  // namespace
