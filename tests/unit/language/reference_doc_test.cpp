// docs/reference.md has one entry for every command the line compiler
// knows, and none for a number it does not know. An entry is a heading
// "### NUMBERS Name", NUMBERS being numbers and ranges separated by ", "
// ("### 90-95 Write a value", "### 46, 120, 174 Jump to a label").
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language/command_forms.h"

namespace {

struct Entry {
    int line;
    std::string heading;
    std::vector<int> numbers;
};

// The numbers of a heading's text after "### ": false when it does not
// begin with a number, or a range runs backwards or past 255.
bool EntryNumbers(const std::string& text, std::vector<int>& numbers) {
    size_t at = 0;
    auto number = [&](int& value) {
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
        value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        return value <= 255;
    };
    while (true) {
        int first = 0;
        if (!number(first)) return false;
        int last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            if (!number(last) || last < first) return false;
        }
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
        if (text.compare(at, 2, ", ") != 0) break;
        at += 2;
    }
    // A name must follow the numbers.
    return at < text.size() && text[at] == ' ';
}

std::vector<Entry> ReadEntries(const std::string& document) {
    std::vector<Entry> entries;
    std::istringstream lines(document);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.starts_with("### ")) continue;
        const std::string text = line.substr(4);
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) continue;
        Entry entry{number, line, {}};
        EXPECT_TRUE(EntryNumbers(text, entry.numbers))
            << "line " << number << ": not \"### NUMBERS Name\": " << line;
        entries.push_back(entry);
    }
    return entries;
}

std::string ReadReference() {
    std::ifstream file(std::string(HALVANE_SOURCE_DIR) + "/docs/reference.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ReferenceDoc, EveryKnownCommandHasOneEntryAndNoOtherNumberHasAny) {
    const std::string document = ReadReference();
    ASSERT_FALSE(document.empty()) << "docs/reference.md is missing or empty";
    std::array<int, 256> entryLine{};  // the line of the number's entry, 0 for none
    for (const Entry& entry : ReadEntries(document)) {
        for (int n : entry.numbers) {
            EXPECT_NE(FindCommandForm(uint8_t(n)), nullptr)
                << "line " << entry.line << ": " << n
                << " is no command the compiler knows: " << entry.heading;
            EXPECT_EQ(entryLine[n], 0) << "line " << entry.line << ": " << n
                                       << " has an entry already at line " << entryLine[n];
            entryLine[n] = entry.line;
        }
    }
    for (int n = 0; n < 256; ++n) {
        if (FindCommandForm(uint8_t(n)) != nullptr) {
            EXPECT_NE(entryLine[n], 0) << "command " << n << " has no entry in docs/reference.md";
        }
    }
}

}  // namespace
