/*
 * Checks what ends a line of a text file, where a long line is cut and what a read at the end
 * gives. Raw bytes go into the test directory, are opened by a DOS name in capitals and compared
 * as lines. Some contents are sized from the buffer of DosTextFile, so that a line or its CR LF
 * pair runs from one read into the next.
 */
#include "dos/dos_text_file.h"

#include <string>
#include <tuple>
#include <vector>

#include "dos_fixture.h"

namespace {

using DosTextFileTest = DosDirectoryTest;

// The end is tested before each read, so an empty file gives no lines; a read there would succeed
// and add an empty one.
std::vector<std::string> ReadAll(const std::string& path) {
    std::vector<std::string> lines;
    DosTextFile text;
    EXPECT_TRUE(DosTextOpen(path, text));
    while (!DosTextEof(text)) {
        std::string line;
        EXPECT_TRUE(DosTextReadLine(text, line));
        lines.push_back(line);
    }
    EXPECT_TRUE(DosTextClose(text));
    return lines;
}

constexpr size_t kBuffer = std::tuple_size_v<decltype(DosTextFile::buffer)>;

// count lines "z" of two bytes each, and the lines they read as, then last.
std::string ShortLines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "z\n";
    return text;
}
std::vector<std::string> LinesOfZ(size_t count, const std::string& last) {
    std::vector<std::string> lines(count, "z");
    lines.push_back(last);
    return lines;
}

TEST_F(DosTextFileTest, LinesEndAtCrLfOrLoneLf) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // A line keeps its first 255 characters and drops the rest up to its end; 0x1A ends the text.
    // With an even kBuffer the short lines take kBuffer - 2 bytes, so "a\r" fills the buffer and
    // the b or LF comes with the next read.
    const Case cases[] = {
        {"one\r\ntwo\nthree\rstill\n", {"one", "two", "three\rstill"}},
        {"\r\n\nlast", {"", "", "last"}},
        {std::string(300, 'a') + "\r\nnext\r", {std::string(255, 'a'), "next\r"}},
        {std::string(kBuffer + 4, 'b') + "\nafter the buffer",
         {std::string(255, 'b'), "after the buffer"}},
        // A CR as the last byte that one read gives, its LF in the next.
        {std::string(kBuffer - 1, 'c') + "\r\nnext", {std::string(255, 'c'), "next"}},
        {ShortLines(kBuffer / 2 - 1) + "a\rb\n", LinesOfZ(kBuffer / 2 - 1, "a\rb")},
        {ShortLines(kBuffer / 2 - 1) + "a\r\n", LinesOfZ(kBuffer / 2 - 1, "a")},
        {"a\nb\x1Ahidden\n", {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        MakeFile("list.lst", c.content);
        EXPECT_EQ(ReadAll("LIST.LST"), c.lines) << c.content.substr(0, 40);
    }
}

TEST_F(DosTextFileTest, ReadAtTheEndGivesAnEmptyLine) {
    MakeFile("kav.tmp", "");
    DosTextFile text;
    ASSERT_TRUE(DosTextOpen("KAV.TMP", text));
    // Old content, to show that the read empties the line.
    std::string line = "stale";
    EXPECT_TRUE(DosTextReadLine(text, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(DosTextClose(text));
    EXPECT_FALSE(DosTextOpen("MISSING.TMP", text));
}

}  // namespace
