#include "dos/dos_text_file.h"

#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

using DosTextFileTest = DosDirectoryTest;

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

TEST_F(DosTextFileTest, LinesEndAtCrLfOrLoneLf) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\nthree\rstill\n", {"one", "two", "three\rstill"}},
        {"\r\n\nlast", {"", "", "last"}},
        {std::string(300, 'a') + "\r\nnext\r", {std::string(255, 'a'), "next\r"}},
        {std::string(4100, 'b') + "\nafter the buffer",
         {std::string(255, 'b'), "after the buffer"}},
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
