// docs/reference.md explains every check of halvane-pack check under "What
// check reports", one entry "#### `NAME`" a check, and its examples are
// what check prints: an entry's first code block is a script, a second one
// after a line naming `LISTS\FILE.LST` the list file it reads, and the last
// one all that check prints of them. An entry with one block shows a
// finding alone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "pack/check_report.h"
#include "pack/script_check.h"
#include "pack/script_source.h"

namespace {

struct CodeBlock {
    std::string name;  // the `NAME` of the line before it, if any
    std::string text;  // its lines, each ended by a line feed
};

struct CheckEntry {
    int line = 0;
    std::string kind;
    std::vector<CodeBlock> blocks;
};

std::vector<CheckEntry> ReadCheckEntries() {
    std::ifstream file(std::string(HALVANE_SOURCE_DIR) + "/docs/reference.md");
    std::vector<CheckEntry> entries;
    bool inSection = false, inBlock = false;
    std::string line, before;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## What check reports";
        if (!inSection) continue;
        if (line.rfind("#### `", 0) == 0 && line.back() == '`') {
            entries.push_back({number, line.substr(6, line.size() - 7), {}});
            inBlock = false;
            continue;
        }
        if (entries.empty()) continue;
        if (line.rfind("    ", 0) == 0) {
            std::vector<CodeBlock>& blocks = entries.back().blocks;
            if (!inBlock) {
                const size_t open = before.find('`'), close = before.rfind('`');
                blocks.push_back(
                    {open < close ? before.substr(open + 1, close - open - 1) : "", ""});
            }
            blocks.back().text += line.substr(4) + "\n";
            inBlock = true;
        } else {
            inBlock = false;
            if (!line.empty()) before = line;
        }
    }
    return entries;
}

class CheckReference : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override { Enter("reference"); }
    void TearDown() override { Leave(); }
    // What check prints of the script, its list files beside it in a folder
    // of its own, named from there.
    std::string Printed(const std::string& source) {
        std::string text, error;
        EXPECT_TRUE(PrepareScript(source, text, error)) << error;
        const CheckResult result = CheckScript(text, "editor.txt", root);
        std::ostringstream out;
        PrintFindings(result.findings, "editor.txt", out);
        std::string printed = out.str();
        for (size_t at; (at = printed.find(root + "/")) != std::string::npos;)
            printed.erase(at, root.size() + 1);
        return printed;
    }
};

TEST_F(CheckReference, EveryCheckHasOneEntryWhoseExampleCheckPrints) {
    const std::vector<CheckEntry> entries = ReadCheckEntries();
    ASSERT_FALSE(entries.empty()) << "docs/reference.md has no \"## What check reports\"";
    std::set<std::string> known, documented;
    for (const CheckKind& kind : kCheckKinds)
        known.insert(std::string(kind.name));
    for (const CheckEntry& entry : entries) {
        const std::string at = "docs/reference.md:" + std::to_string(entry.line) + ": ";
        EXPECT_TRUE(known.count(entry.kind)) << at << entry.kind << " is no check";
        EXPECT_TRUE(documented.insert(entry.kind).second) << at << entry.kind << " again";
        ASSERT_FALSE(entry.blocks.empty()) << at << entry.kind << " has no example";
        const std::string& printed = entry.blocks.back().text;
        EXPECT_NE(printed.find("[" + entry.kind + "]\n"), std::string::npos)
            << at << "the example shows no finding of " << entry.kind;
        if (entry.blocks.size() == 1) continue;
        ASSERT_LE(entry.blocks.size(), 3u) << at;
        std::filesystem::remove_all(root + "/LISTS");
        if (entry.blocks.size() == 3) {
            std::string name = entry.blocks[1].name;
            std::replace(name.begin(), name.end(), '\\', '/');
            ASSERT_FALSE(name.empty()) << at << "the list file is not named";
            MakeDirectory("LISTS");
            MakeFile(name, entry.blocks[1].text);
        }
        EXPECT_EQ(Printed(entry.blocks[0].text), printed) << at << entry.blocks[0].text;
    }
    for (const std::string& kind : known)
        EXPECT_TRUE(documented.count(kind)) << kind << " has no entry in docs/reference.md";
}

}  // namespace
