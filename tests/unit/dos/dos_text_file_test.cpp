/*
 * Checks how DOS text files are split into lines, by writing raw bytes to a host file and reading
 * them back through open, read, end test and close. One test compares whole files by way of
 * ReadAll; the others drive the calls directly to look at the state after a read at the end and
 * after a line that is too long. Lines come back without their ending and cut to 255 characters.
 */
#include "dos/dos_text_file.h"

#include <string>
#include <tuple>
#include <vector>

#include "dos_fixture.h"

namespace {

using DosTextFileTest = DosDirectoryTest;

std::vector<std::string> ReadAll(const std::string& path) {
    std::vector<std::string> lines;
    DosTextFile text;
    EXPECT_TRUE(DosTextOpen(path, text));
    // A read at the end succeeds with an empty line, so only the end test can stop this loop.
    while (!DosTextEof(text)) {
        std::string line;
        EXPECT_TRUE(DosTextReadLine(text, line));
        lines.push_back(line);
    }
    EXPECT_TRUE(DosTextClose(text));
    return lines;
}

// Taken from the member's type, so the cases that straddle two reads follow a change of the
// buffer's size.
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
    // With an even kBuffer, kBuffer / 2 - 1 short lines fill kBuffer - 2 bytes: "a" and CR are the
    // last two, and what follows the CR comes from the next read.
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
    std::string line = "stale";
    EXPECT_TRUE(DosTextReadLine(text, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(DosTextClose(text));
    EXPECT_FALSE(DosTextOpen("MISSING.TMP", text));
}

}  // namespace

// A line may run up to the bound and is cut as any long line; one byte more
// is no text line: the read fails and the text ends there.
TEST_F(DosTextFileTest, ALinePastTheBoundFailsTheReadAndEndsTheText) {
    // The CR of the line's own CR LF does not count towards the bound, but a CR before it does.
    struct Case {
        std::string first;
        bool read;
    } cases[] = {
        {std::string(kLongestReadLine, 'a'), true},
        {std::string(kLongestReadLine - 1, 'a') + "\r", true},
        {std::string(kLongestReadLine + 1, 'a'), false},
        {std::string(kLongestReadLine, 'a') + "\r", false},
    };
    for (const Case& c : cases) {
        MakeFile("long.lst", c.first + "\r\nnext\r\n");
        DosTextFile text;
        ASSERT_TRUE(DosTextOpen("LONG.LST", text));
        std::string line;
        EXPECT_EQ(DosTextReadLine(text, line), c.read) << c.first.size();
        EXPECT_EQ(DosTextEof(text), !c.read) << c.first.size();
        if (c.read) {
            EXPECT_EQ(line, std::string(255, 'a'));
            // Gives "next" only if the part cut off the long line was skipped.
            EXPECT_TRUE(DosTextReadLine(text, line));
            EXPECT_EQ(line, "next");
        }
        EXPECT_TRUE(DosTextClose(text));
    }
}
