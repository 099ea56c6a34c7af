// The tutorial's page against the files its cases run (tutorial/NAME/ here
// runs docs/tutorial/NAME.txt): every script block ("```text NAME") is the
// file of that name in docs/tutorial/, and where the page shows what
// `halvane-pack check NAME` prints, the case expects just that.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Splits text at newlines and drops them. A last line reads the same with or without its newline,
// and empty text gives no lines, which the test's first assertion relies on.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TutorialPage, ShowsTheScriptsAsTheyAreAndWhatCheckPrints) {
    const std::string docs = std::string(E2E_SOURCE_DIR) + "/docs";
    const std::vector<std::string> page = Lines(ReadFileBytes(docs + "/tutorial.md"));
    ASSERT_FALSE(page.empty()) << "cannot read docs/tutorial.md";
    const std::string blockStart = "```text ", shownCheck = "    $ halvane-pack check ";
    int blocks = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i].rfind(blockStart, 0) == 0) {
            const std::string name = page[i].substr(blockStart.size());
            std::string block;
            // Starts after the opening fence and stops on the closing one, which the outer loop's
            // own increment then steps over. Each line gets its newline back, so the script file
            // has to end with one to match.
            for (++i; i < page.size() && page[i] != "```"; ++i)
                block += page[i] + "\n";
            ++blocks;
            // The second condition keeps page[i + 1] below within the page.
            EXPECT_EQ(block, ReadFileBytes(docs + "/tutorial/" + name))
                << "the page's " << name << " differs from docs/tutorial/" << name;
        } else if (page[i].rfind(shownCheck, 0) == 0 && i + 1 < page.size()) {
            const std::string script = page[i].substr(shownCheck.size());
            // The case folder is named without the extension: credits.txt is looked up as
            // tutorial/credits/check.txt.
            const std::string stem = std::filesystem::path(script).stem().string();
            const std::string expected =
                ReadFileBytes(std::string(E2E_DIR) + "/tutorial/" + stem + "/check.txt");
            EXPECT_FALSE(expected.empty())
                << "the page shows check on " << script << ", and no tutorial/" << stem
                << "/check.txt says what it prints";
            // Only the one page line after the command is compared, so check.txt has to hold a
            // single line ending in a newline; the four spaces are the page's code indent.
            EXPECT_EQ("    " + expected, page[i + 1] + "\n")
                << "check on " << script << " prints what tutorial/" << stem
                << "/check.txt holds; the page shows otherwise";
        }
    }
    // Without this the test would pass with nothing compared if the page's fences stopped matching
    // blockStart.
    EXPECT_GE(blocks, 2) << "the page shows " << blocks
                         << " script blocks, expected credits.txt and courier.txt";
}

}  // namespace
