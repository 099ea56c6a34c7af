/*
 * Tests the path a script takes from source text to a packed editor and back, holding the packing
 * side to what the runner does. Encoder tests feed awkward texts through EncodeBlocks and decode
 * them with the runner's DecodeBlock. Script tests call PrepareScript, CutLikeRunner and
 * CheckScript in process and look for phrases and counts in their results. PackerTool tests start
 * the built command-line tool through the shell in a scratch folder, then read its exit status,
 * its messages and the files it wrote. Some of them also load the packed file with the runner's
 * package reader, whose state is shared by the whole process and has to be reset between packages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dos_fixture.h"
#include "language/line_compiler.h"
#include "pack/block_encoder.h"
#include "pack/package_file.h"
#include "pack/script_check.h"
#include "pack/script_source.h"
#include "platform/heap.h"
#include "script/line_store.h"
#include "startup/package_reader.h"

namespace {

// Decodes back-to-back blocks with the runner's decoder.
bool DecodeAll(const std::vector<uint8_t>& blocks, std::string& text) {
    // The text is emptied first because callers reuse one string for several decodes. On failure
    // it keeps the blocks decoded before the bad one, so only a true result makes it usable.
    text.clear();
    std::vector<uint8_t> output(kDecodeBufferSize);
    for (size_t at = 0; at < blocks.size();) {
        // A block is a two-byte stream length, a two-byte text length, the stream and one check
        // byte, low bytes first. The four header bytes and the check byte make 5 the smallest
        // possible size, so this test must come before the header is read.
        if (blocks.size() - at < 5) return false;
        const size_t length = blocks[at] | blocks[at + 1] << 8;
        // The stated length has to fit the remaining bytes before the loop below trusts it as an
        // index bound.
        if (length > kMaxStreamLength || at + length + 5 > blocks.size()) return false;
        uint8_t check = 0;
        // The check byte is the XOR of everything before it in the block, both length fields
        // included. With length 10 the loop covers 14 bytes and the check byte is at offset 14.
        for (size_t i = at; i < at + length + 4; ++i)
            check ^= blocks[i];
        if (check != blocks[at + length + 4]) return false;
        if (!DecodeBlock({blocks.data() + at, length + 5}, output)) return false;
        // DecodeBlock leaves the text length in the first two bytes of its output, so the text
        // itself starts at offset 2.
        text.append(reinterpret_cast<const char*>(output.data() + 2), output[0] | output[1] << 8);
        at += length + 5;
    }
    return true;
}

// Builds inputs that strain different parts of the encoder: very short texts, all byte values,
// long runs, noise over small and large alphabets, and realistic script lines. The fixed seed
// gives the same texts on each run, so a failure that names a size can be repeated.
std::vector<std::string> AwkwardTexts() {
    std::mt19937 random(12345);
    auto randomText = [&](size_t n, int alphabet) {
        std::string t(n, '\0');
        for (char& c : t)
            c = char(random() % alphabet);
        return t;
    };
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.push_back(char(i));
    std::string script;
    // Going past 70000 bytes forces at least three blocks, since two hold no more than 2 * 32767 =
    // 65534.
    while (script.size() < 70000) {
        script += "170 Line " + std::to_string(script.size() % 977) + " of the script\r\n";
        script += "71\r\n111 " + std::to_string(random() % 300) + "\r\n120 Label\r\n";
    }
    std::vector<std::string> texts = {
        "a",
        "ab",
        "aaa",
        everyByte,
        everyByte + everyByte,
        std::string(100000, 'z'),
        randomText(5000, 256),
        randomText(5000, 2),
        randomText(40000, 4),
        script,
    };
    // The sizes sit on and beside powers of two and the block limit: 32767 just fills one block,
    // 32768 spills one byte into a second, 65534 fills two and 65535 needs a third.
    for (size_t n : {15, 16, 17, 31, 32, 255, 256, 257, 512, 32766, 32767, 32768, 65534, 65535}) {
        texts.push_back(randomText(n, 3));
        texts.push_back(std::string(n, '\xFF'));
    }
    // Repeats just beyond the window and runs broken every 9 and 10 bytes.
    std::string beyondWindow;
    for (int i = 0; i < 40; ++i)
        beyondWindow += randomText(257, 256);
    texts.push_back(beyondWindow);
    std::string broken;
    // Even rounds add ten q, odd rounds nine, then one separator byte. When i % 250 is 113 the
    // separator is itself a q, so the runs join: 9 + 1 + 10 = 20 in a row.
    for (int i = 0; i < 4000; ++i)
        broken += std::string(i % 2 ? 9 : 10, 'q') + char(i % 250);
    texts.push_back(broken);
    return texts;
}

TEST(BlockEncoder, EverythingPackedDecodesToTheSameBytes) {
    for (const std::string& text : AwkwardTexts()) {
        const std::vector<uint8_t> blocks = EncodeBlocks(text);
        // Passing true selects the greedy parse. Both parses must yield blocks that the same
        // decoder accepts.
        const std::vector<uint8_t> greedy = EncodeBlocks(text, true);
        std::string back;
        // ASSERT ends the test here, because comparing a partly decoded text would only add noise.
        // The comparisons use EXPECT_TRUE on == so that a failure does not print up to 100000 raw
        // bytes.
        ASSERT_TRUE(DecodeAll(blocks, back)) << "size " << text.size();
        EXPECT_TRUE(back == text) << "size " << text.size();
        ASSERT_TRUE(DecodeAll(greedy, back)) << "greedy, size " << text.size();
        EXPECT_TRUE(back == text) << "greedy, size " << text.size();
        // Equal sizes are allowed, since on some texts there is nothing to gain. The test on
        // overlapping matches is the one that asks for a strict gain.
        EXPECT_LE(blocks.size(), greedy.size()) << "size " << text.size();
        EXPECT_EQ(blocks.empty(), text.empty());
    }
}

TEST(BlockEncoder, OptimalParseBeatsGreedyWhereMatchesOverlap) {
    // Greedy matching takes a short match where a literal would let a longer
    // one start; on text with many short repeats the optimal parse is smaller.
    std::mt19937 random(7);
    // Four letters over 20000 bytes make short repeats plentiful, which gives the two parses
    // different choices to make.
    std::string text(20000, '\0');
    for (char& c : text)
        c = char('a' + random() % 4);
    EXPECT_LT(EncodeBlocks(text).size(), EncodeBlocks(text, true).size());
}

TEST(BlockEncoder, BlocksHoldAtMost32767Bytes) {
    // One byte over the limit, so the expected split is 32767 + 1.
    const std::vector<uint8_t> blocks = EncodeBlocks(std::string(32768, 'a'));
    const size_t first = blocks[0] | blocks[1] << 8;
    EXPECT_EQ(blocks[2] | blocks[3] << 8, 32767);
    // The first block takes its stream length plus 5 bytes, so the second starts at first + 5, and
    // its text length is 2 bytes further on.
    EXPECT_EQ(blocks[first + 5 + 2] | blocks[first + 5 + 3] << 8, 1);
}

TEST(ScriptSource, LineEndsAndCharacterSet) {
    // The cases fix four rules: a lone LF becomes CR LF while an existing CR LF stays as it is; a
    // missing final line end is not added; a UTF-8 byte order mark is dropped; and text that is
    // not valid UTF-8 passes through unchanged. Literals are split after some hex escapes because
    // a following letter such as a would be read as one more hex digit.
    struct Case {
        std::string source, text;
    } cases[] = {
        {"170 a\n\n172\n", "170 a\r\n\r\n172\r\n"},
        {"170 a\r\n172", "170 a\r\n172"},
        {"\xEF\xBB\xBF"
         "170 \xC4\x8C"
         "as\n",
         "170 \xAC"
         "as\r\n"},                              // UTF-8 C with caron
        {"170 \xAC\x80\n", "170 \xAC\x80\r\n"},  // not UTF-8: byte for byte
    };
    for (const Case& c : cases) {
        std::string text, error;
        ASSERT_TRUE(PrepareScript(c.source, text, error)) << c.source;
        EXPECT_EQ(text, c.text) << c.source;
    }
    std::string text, error;
    // Valid UTF-8 with a character that the runner's set lacks must fail rather than be replaced,
    // and the error has to name the source line.
    EXPECT_FALSE(PrepareScript("170 a\n170 \xE2\x82\xAC\n", text, error));  // the euro sign
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(ScriptCheck, ReportsFailingLinesAndMissingLabels) {
    std::ostringstream out;
    const CheckResult result = CheckScript(
        "173 Start\r\n150 x\r\n\r\n11 <?>\r\n99\r\n120 start\r\n177 Nowhere\r\n174\r\n172\r\n",
        false, out);
    const std::string report = out.str();
    EXPECT_EQ(result.errors, 5u) << report;
    EXPECT_EQ(result.warnings, 1u) << report;
    for (const char* words :
         {"line 2: a number that does not scan", "line 3: no command number (empty line)",
          "line 4: the ask marker", "line 5: unknown command number",
          "line 8: a label command without a label", "line 7: call to label 'Nowhere'"}) {
        EXPECT_NE(report.find(words), std::string::npos) << words << "\n" << report;
    }
    std::ostringstream quiet;
    EXPECT_EQ(CheckScript("170 a\r\n172\r\n", false, quiet).errors, 0u);
}

TEST(ScriptCheck, WarnsAboutLinesTheRunnerCuts) {
    std::string text;
    // With the leading semicolon the lines are 253, 254, 255, 300 and 255 bytes long. The runner
    // reads at most 255 bytes at a time, line end included: 253 + 2 just fits, while 254 + 2 does
    // not. The fifth line has 255 bytes but no line end after it, so it fits and only three
    // warnings are due.
    for (const auto& [length, letter] :
         {std::pair{252, 'a'}, {253, 'b'}, {254, 'c'}, {299, 'd'}, {254, 'e'}}) {
        // The line end goes in front of each line but the first, which leaves the last line
        // without one.
        if (!text.empty()) text += "\r\n";
        text += ';';
        text.append(size_t(length), letter);
    }
    std::ostringstream out;
    EXPECT_EQ(CheckScript(text, false, out).warnings, 3u) << out.str();
    for (const char* words : {"line 2 has 254", "line 3 has 255", "line 4 has 300"}) {
        EXPECT_NE(out.str().find(words), std::string::npos) << words << "\n" << out.str();
    }
}

TEST(ScriptCheck, WarnsAboutAZeroByteInALine) {
    std::ostringstream out;
    // The explicit length carries the zero byte into the string; built from the bare literal, the
    // text would stop after BIG.
    const std::string text("10 BIG\0.DAT\r\n172\r\n", 17);
    EXPECT_EQ(CheckScript(text, false, out).warnings, 1u) << out.str();
    EXPECT_NE(out.str().find("line 1"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("zero byte"), std::string::npos) << out.str();
}

TEST(ScriptCheck, CutsLinesAsTheRunnerDoes) {
    // The first read takes 255 bytes, the 254 letters and the CR, and leaves the LF to open the
    // next stored line. The 300 letters split into 255 and 45, so three source lines become four
    // stored ones.
    const std::vector<StoredLine> lines =
        CutLikeRunner(std::string(254, 'a') + "\r\n170 b\r\n" + std::string(300, 'c'));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, std::string(254, 'a'));
    EXPECT_EQ(lines[1].text, "\n170 b");  // the LF left over from line 1
    EXPECT_EQ(lines[1].sourceLine, 2u);
    EXPECT_EQ(lines[2].text, std::string(255, 'c'));
    // Both pieces of a cut line keep the number of the source line they came from, so messages
    // still point to the author's own line.
    EXPECT_EQ(lines[3].sourceLine, 3u);
}

// A final line end leaves an empty line after it, and that matters only if execution gets there.
// The cases send the run there, or keep it away, through a plain fall-through, an ending 172, a
// question, a menu, a jump and a call that returns.
TEST(ScriptCheck, WarnsOfAnEmptyLastLineOnlyWhenTheRunReachesIt) {
    struct Case {
        const char* text;
        bool reached;
    } cases[] = {
        {"170 a\r\n", true},
        {"170 a", false},  // no final line end: the run ends after line 1
        {"170 a\r\n172\r\n", false},
        {"171 Go on?\r\n;note\r\n172\r\n", true},  // No passes over the 172
        {"130 1 Menu\r\n150 1 Only\r\n", true},
        {"120 End\r\n170 never\r\n173 End\r\n172\r\n", false},
        {"120 End\r\n172\r\n173 End\r\n170 last\r\n", true},
        {"177 Sub\r\n172\r\n173 Sub\r\n178\r\n", false},
        {"172\r\n173 Items\r\n155 ITEMS.LST Items\r\n", false},  // a list behind a label
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        const CheckResult result = CheckScript(c.text, false, out);
        EXPECT_EQ(!result.endWarning.empty(), c.reached) << c.text << "\n" << out.str();
        // An empty last line is told through endWarning and is not an error, unlike an empty line
        // in the middle of a script.
        EXPECT_EQ(result.errors, 0u) << c.text << "\n" << out.str();
    }
    std::ostringstream out;
    EXPECT_NE(CheckScript("170 a\r\n", false, out).endWarning.find("line: 2"), std::string::npos);
}

TEST(ScriptCheck, LinesPastTheLastKeptAreDropped) {
    std::string full;
    // The text fills the store exactly: 65535 lines, with the empty text after the last line end
    // as the 65536th. Repeating the same label that many times must not count as an error either.
    for (size_t n = 0; n < kMostStoredLines; ++n)
        full += "173 L\r\n";
    // The empty text after the last line end is the line dropped: harmless.
    std::ostringstream quiet;
    const CheckResult kept = CheckScript(full, false, quiet);
    EXPECT_EQ(kept.errors, 0u) << quiet.str();
    EXPECT_TRUE(kept.endWarning.empty());
    std::ostringstream past;
    EXPECT_EQ(CheckScript(full + "170 a\r\n172\r\n", false, past).errors, 1u);
    EXPECT_NE(
        past.str().find("line 65536: the runner keeps 65535 lines; this line and the 1 after"),
        std::string::npos)
        << past.str();
}

TEST(ScriptCheck, ListFieldLabelsMustLeadToAList) {
    std::ostringstream out;
    const CheckResult result = CheckScript(
        "51 0\r\n190 8 1 T\r\n220 0 0 3 Kinds Kind\r\n220 1 0 3 Missing A\r\n"
        "220 2 0 3 Odd B\r\n221 3 0 3 kinds C\r\n172\r\n173 Kinds\r\n;the list\r\n"
        "130 1 Kinds\r\n150 0 One\r\n173 Odd\r\n170 no list\r\n",
        false, out);
    EXPECT_EQ(result.errors, 2u) << out.str();
    for (const char* words : {"line 4: no 173 line gives the list label 'Missing'",
                              "line 5: the list label 'Odd' leads to no list: the line after "
                              "it, line 13"}) {
        EXPECT_NE(out.str().find(words), std::string::npos) << words << "\n" << out.str();
    }
}

// A script and its list file in a folder of their own.
class ListFileCheck : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override {
        Enter("lists");
        MakeDirectory("lists");
    }
    void TearDown() override { Leave(); }
    // Checks a script that loads the list UNITS from LISTS\UNITS.LST.
    CheckResult Check(const std::string& listFile, std::string& report) {
        // The file is created in lower case while the script names it LISTS\UNITS.LST, so each
        // case also relies on the check matching a DOS-style path to a file on the host.
        MakeFile("lists/units.lst", listFile);
        std::ostringstream out;
        // Passing root tells the check where the script lives, which lets it open the list file
        // instead of looking at the script alone.
        const CheckResult result =
            CheckScript("155 LISTS\\UNITS.LST units\r\n172\r\n", false, out, root);
        report = out.str();
        return result;
    }
};

// Each case gives the list file's bytes, the expected counts and a phrase from the report. An
// empty phrase is found in any report, so the first case rests on its zero counts: comments, a
// blank line between items and the hex value $01 are accepted. In the UTF-8 case the two bytes C4
// and 86 would each be shown as a character of its own.
TEST_F(ListFileCheck, ChecksTheListALoadLineReads) {
    struct Case {
        std::string file;
        size_t errors, warnings;
        const char* words;
    } cases[] = {
        {";units\r\n173 Units\r\n130 2 Units\r\n150 0 Scout\r\n\r\n150 $01 Guard\r\n", 0, 0, ""},
        {"173 Other\r\n130 1 X\r\n150 0 Y\r\n", 1, 0, "no 173 line gives the label UNITS"},
        {"173 Units\r\n;only a comment\r\n", 1, 0, "line 1: the file ends after the label"},
        {"173 Units\r\n170 no header\r\n", 1, 0, "line 2: the line after the label UNITS is no"},
        {"173 Units\r\n131 2 Units\r\n151 0 A\r\n;x\r\n151 $1G B\r\n", 1, 0,
         "line 5: the value '$1G' does not scan as a word"},
        {"173 Units\r\n130 1 Units\r\n173 Next\r\n", 1, 0, "line 2: the list UNITS has no items"},
        {"173 Units\r\n130 3 Units\r\n150 0 A\r\n", 0, 1,
         "line 2: the header counts 3 items, the list has 1"},
        {"173 Units\r\n130 Unit names\r\n150 0 A\r\n", 0, 1,
         "its first word 'Unit' is taken as one and the title is 'names'"},
        {"173 Units\r\n130 1 Jednostki\r\n150 0 \xC4\x86wiczenia\r\n", 0, 1,
         "would show '\xC4\x86' as '\xE2\x94\x80\xC4\x87'; convert it for the player with: "
         "halvane-pack list "},
        {"173 Units\r\n130 1 Units\r\n150 0 \xE2\x82\xAC\r\n", 0, 1,
         "LISTS\\UNITS.LST line 3: the file reads as UTF-8, but this line holds a character"},
    };
    for (const Case& c : cases) {
        std::string report;
        const CheckResult result = Check(c.file, report);
        EXPECT_EQ(result.errors, c.errors) << c.file << "\n" << report;
        EXPECT_EQ(result.warnings, c.warnings) << c.file << "\n" << report;
        EXPECT_NE(report.find(c.words), std::string::npos) << c.words << "\n" << report;
    }
    // A list file that is absent is mentioned in the report but is no error.
    std::filesystem::remove(root + "/lists/units.lst");
    std::ostringstream out;
    EXPECT_EQ(CheckScript("155 LISTS\\UNITS.LST units\r\n172\r\n", false, out, root).errors, 0u);
    EXPECT_NE(out.str().find("is not beside the script"), std::string::npos) << out.str();
}

// The tool itself, run from the build directory.
class PackerTool : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override {
        // Heap budget and package reader state belong to the process, not to the fixture, so each
        // test sets them afresh.
        HeapSetBudget(kDefaultHeapBudget);
        Clear();
        ResetPackageReader();
        Enter("pack");
        // Any file serves as the runner image.
        runner = root + "/runner";
        // The image is 20000 + 17 = 20017 bytes. The literal is split because the E of ELF would
        // otherwise be read as part of the hex escape.
        Write(runner, std::string(20000, 'R') +
                          "\x7F"
                          "ELF runner image");
    }
    void TearDown() override {
        Clear();
        Leave();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the tool is started.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::string Read(const std::string& path) {
        // A file that cannot be opened reads as an empty string, with no failure reported here.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Run(const std::string& arguments) {
        // Both output streams go to one file that the next Run overwrites, so output holds only
        // the latest run's messages. Arguments are pasted in without quotes, so paths must not
        // contain spaces.
        const std::string command =
            std::string(HALVANE_PACK_TOOL) + " " + arguments + " >" + root + "/out.txt 2>&1";
        const int status = std::system(command.c_str());
        output = Read(root + "/out.txt");
        // A tool ended by a signal gives -1, which no test can mistake for a normal exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string runner, output;
};

TEST_F(PackerTool, PackRoundTripThroughTheRunner) {
    const std::string source = ";Start\n170 Hello\n\n120 Done\n173 Done\n172\n";
    Write(root + "/s.txt", source);
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + runner), 0) << output;
    const std::string packed = root + "/game";
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(::stat(packed.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
#endif
    // The runner image must stand unchanged at the front of the packed file, with the package
    // behind it.
    EXPECT_EQ(Read(packed).substr(0, Read(runner).size()), Read(runner));

    ASSERT_TRUE(FindPackage(packed));
    // Seven bytes lie between the image and the package start: 20017 + 7 = 20024.
    EXPECT_EQ(PackageStart(), Read(runner).size() + 7);
    ASSERT_TRUE(ReadPackageOptions(packed));
    EXPECT_EQ(PackageOptionsValue(), 1);
    ASSERT_TRUE(LoadPackage(packed));
    std::vector<std::string> expected;
    // Seven lines are expected for six written ones, because the final line end leaves an empty
    // line after it. The store holds compiled lines, so the expected ones go through CompileLine
    // too.
    for (const char* line : {";Start", "170 Hello", "", "120 Done", "173 Done", "172", ""}) {
        expected.push_back(CompileLine(line));
    }
    std::vector<std::string> lines;
    // Stored lines are numbered from 1, and the last number is included.
    for (uint32_t i = 1; i <= lineStore.lineCount; ++i)
        lines.push_back(GetLine(i));
    EXPECT_EQ(lines, expected);

    ASSERT_EQ(Run("unpack " + packed + " -o " + root + "/back.txt"), 0) << output;
    // The source used bare LF, but unpacking gives CR LF, because packing normalises the line ends
    // before encoding.
    EXPECT_EQ(Read(root + "/back.txt"),
              ";Start\r\n170 Hello\r\n\r\n120 Done\r\n173 Done\r\n172\r\n");
    EXPECT_NE(output.find("options byte 1"), std::string::npos) << output;

    ASSERT_EQ(Run("pack " + root + "/s.txt --no-backup -o " + root + "/quiet --runner " + runner),
              0);
    // The reader still holds the first package, so it is reset before the second is looked for.
    // The option value must go from 1 to 0 with --no-backup.
    ResetPackageReader();
    ASSERT_TRUE(FindPackage(root + "/quiet"));
    ASSERT_TRUE(ReadPackageOptions(root + "/quiet"));
    EXPECT_EQ(PackageOptionsValue(), 0);
}

// An author on Linux packs behind the Windows runner: the editor is the
// Windows program with the package behind it, and its name should end in
// .exe for Windows to start it.
TEST_F(PackerTool, PacksBehindAWindowsRunner) {
    Write(root + "/s.txt", "170 Hello\n172\n");
    const std::string windows = root + "/halvane.exe";
    Write(windows, "MZ" + std::string(30000, '\x90') + "PE windows runner image");
    const char* note = "Windows starts the editor only when its name ends in .exe";
    // The upper-case extension must satisfy the tool as well, so no note appears.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game.EXE --runner " + windows), 0)
        << output;
    EXPECT_EQ(output.find(note), std::string::npos) << output;
    EXPECT_EQ(Read(root + "/game.EXE").substr(0, Read(windows).size()), Read(windows));
    ASSERT_TRUE(FindPackage(root + "/game.EXE"));
    ASSERT_TRUE(LoadPackage(root + "/game.EXE"));
    EXPECT_EQ(GetLine(1), CompileLine("170 Hello"));
    // The missing extension brings only a note: packing still succeeds. The last run shows that
    // the note depends on the runner image, as a name without .exe is fine for the other runner.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + windows), 0);
    EXPECT_NE(output.find(note), std::string::npos) << output;
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/linux --runner " + runner), 0);
    EXPECT_EQ(output.find(note), std::string::npos) << output;
}

TEST_F(PackerTool, UnpackFindsAPackageWithAnotherMarker) {
    // The text is 22 + 40000 + 7 = 40029 bytes, more than one block holds, so unpack has to follow
    // a chain of at least two blocks.
    const std::string text = "170 Packed elsewhere\r\n" + std::string(40000, 'x') + "\r\n172\r\n";
    const std::vector<uint8_t> blocks = EncodeBlocks(text);
    // The package is put together by hand with an unfamiliar marker, so unpack can find it only by
    // the shape of its blocks. The zero byte before them agrees with the options byte 0 reported
    // below.
    Write(root + "/other",
          Read(runner) + "OTHER!" + '\0' + std::string(blocks.begin(), blocks.end()));
    ASSERT_EQ(Run("unpack " + root + "/other --raw -o " + root + "/back.txt"), 0) << output;
    EXPECT_EQ(Read(root + "/back.txt"), text);
    EXPECT_NE(output.find("block structure"), std::string::npos) << output;
    EXPECT_NE(output.find("options byte 0"), std::string::npos) << output;
    // A runner with nothing behind it must fail, or the structure search would be accepting chance
    // bytes as blocks.
    EXPECT_NE(Run("unpack " + runner), 0);
}

TEST_F(PackerTool, BadInputFailsWithAMessage) {
    Write(root + "/s.txt", "172\n");
    Write(root + "/euro.txt", "170 \xE2\x82\xAC\n");
    // This packed file serves below as a runner that already carries a package, which pack must
    // refuse.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + runner), 0);
    struct Case {
        std::string arguments, words;
    } cases[] = {
        {"pack " + root + "/missing.txt -o " + root + "/x --runner " + runner,
         "cannot read the script"},
        {"pack " + root + "/s.txt -o " + root + "/x --runner " + root + "/nothing",
         "cannot read the runner"},
        {"pack " + root + "/s.txt -o " + root + "/x --runner " + root + "/game", "already carries"},
        {"pack " + root + "/euro.txt -o " + root + "/x --runner " + runner, "line 1"},
        {"pack " + root + "/s.txt", "needs -o"},
        {"frobnicate", "unknown command"},
        {"unpack " + root + "/missing", "cannot read"},
        {"check " + root, "cannot read the script"},
    };
    // Each case needs both a nonzero exit and its own message, so a failure for some other reason
    // does not pass.
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.arguments), 0) << c.arguments;
        EXPECT_NE(output.find(c.words), std::string::npos) << c.arguments << "\n" << output;
    }
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(output.find("halvane-pack pack SCRIPT"), std::string::npos);
}

TEST_F(PackerTool, PackNeverWritesOverItsInputs) {
    const std::string script = root + "/s.txt", source = "170 a\n172\n";
    Write(script, source);
    // A copy of the packer, so that a refusal that fails harms no built tool.
    const std::string packer =
        root + "/packer" + std::filesystem::path(HALVANE_PACK_TOOL).extension().string();
    std::filesystem::copy_file(HALVANE_PACK_TOOL, packer);
    std::filesystem::permissions(packer, std::filesystem::perms::owner_all);
#ifndef _WIN32
    // The link reaches the script under another name, so comparing path text alone would not be
    // enough to refuse it.
    std::filesystem::create_symlink(script, root + "/link.txt");
#endif
    // Run always starts the built tool, so these commands name the copy and go to the shell
    // directly.
    const std::string self = packer + " pack " + script + " --runner " + runner + " -o ";
    struct Case {
        std::string command, guarded, words;
    } cases[] = {
        {self + script, script, "is the script it packs"},
#ifndef _WIN32
        {self + root + "/link.txt", script, "is the script it packs"},
#endif
        {self + runner, runner, "is the runner it packs into"},
        {self + packer, packer, "is halvane-pack itself"},
    };
    for (const Case& c : cases) {
        // The guarded file is read before and after, because a refusal that came after the output
        // was opened would already have emptied it.
        const std::string before = Read(c.guarded);
        const int status = std::system((c.command + " >" + root + "/out.txt 2>&1").c_str());
        output = Read(root + "/out.txt");
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.command << "\n" << output;
        EXPECT_NE(output.find(c.words), std::string::npos) << c.command << "\n" << output;
        EXPECT_TRUE(Read(c.guarded) == before) << c.command;
    }
}

TEST_F(PackerTool, AFailedPackLeavesTheOldOutputWhole) {
    Write(root + "/s.txt", "170 a\n172\n");
    const std::string old = "the editor packed before";
    // A folder of its own lets the listing below show any temporary file that pack leaves behind.
    std::filesystem::create_directory(root + "/out");
    Write(root + "/out/game", old);
    // Writes stop at 2048 bytes, well inside the runner image.
    const std::string command = "sh -c 'trap \"\" XFSZ; ulimit -f 4; " +
                                std::string(HALVANE_PACK_TOOL) + " pack " + root + "/s.txt -o " +
                                root + "/out/game --runner " + runner + "' >/dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(Read(root + "/out/game"), old);
    // No half-written file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/out"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"game"});
    // The same pack without the limit succeeds and replaces the old file, which shows that the
    // limit caused the failure.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/out/game --runner " + runner), 0);
    EXPECT_EQ(Read(root + "/out/game").substr(0, Read(runner).size()), Read(runner));
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(output, "halvane-pack 1.05\n");
}

TEST_F(PackerTool, CheckExitsWithTheResult) {
    Write(root + "/good.txt", "170 a\n172\n");
    Write(root + "/bad.txt", "170 a\n150 x\n172\n");
    // Exit codes are part of the contract: 0 for a script without errors, 1 for one with errors,
    // while refused output paths elsewhere give 2.
    EXPECT_EQ(Run("check " + root + "/good.txt --verbose"), 0) << output;
    EXPECT_NE(output.find("170\u2016a"), std::string::npos) << output;
    EXPECT_EQ(Run("check " + root + "/bad.txt"), 1) << output;
    EXPECT_NE(output.find("line 2"), std::string::npos) << output;
}

TEST_F(PackerTool, ListConvertsUtf8ToTheRunnersCharacterSet) {
    Write(root + "/units.txt", "173 Units\n130 1 Jednostki\n150 0 \xC4\x86wiczenia\n");
    ASSERT_EQ(Run("list " + root + "/units.txt -o " + root + "/UNITS.LST"), 0) << output;
    // The two UTF-8 bytes C4 86 become the single byte 8F, and the line ends become CR LF.
    EXPECT_EQ(Read(root + "/UNITS.LST"), "173 Units\r\n130 1 Jednostki\r\n150 0 \x8Fwiczenia\r\n");
    Write(root + "/euro.txt", "173 Units\n150 0 \xE2\x82\xAC\n");
    EXPECT_EQ(Run("list " + root + "/euro.txt -o " + root + "/EURO.LST"), 1);
    EXPECT_NE(output.find("line 2: the character"), std::string::npos) << output;
    // A failed conversion must leave no output behind, not even a partial list.
    EXPECT_FALSE(std::filesystem::exists(root + "/EURO.LST"));
    EXPECT_EQ(Run("list " + root + "/units.txt -o " + root + "/units.txt"), 2) << output;
    // The two original bytes are still there, so the refusal came before the source was touched.
    EXPECT_NE(Read(root + "/units.txt").find("\xC4\x86"), std::string::npos);

    // pack tells of an empty last line that the run reaches, as check does.
    Write(root + "/s.txt", "170 a\n");
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + runner), 0) << output;
    EXPECT_NE(output.find("empty last line 2"), std::string::npos) << output;
}

// The plain marker must not stand in any program image, or the search would
// find it before the package.
TEST(PackageMarker, PlainMarkerIsInNoBuiltImage) {
    // The marker is fetched at run time and not spelled out here, because this test's own
    // executable is among the images searched.
    const auto marker = PackageMarker();
    const std::string plain(marker.begin(), marker.end());
    std::vector<std::string> images = {OwnExecutablePath(), HALVANE_PACK_TOOL};
    for (const char* name : {"/halvane", "/libhalvane_core.a"}) {
        const std::string path = std::string(HALVANE_BUILD_DIR) + name;
        // These images are searched only if they exist, since a build need not have produced both.
        if (std::filesystem::exists(path)) images.push_back(path);
    }
    for (const std::string& path : images) {
        std::ifstream in(path, std::ios::binary);
        const std::string image((std::istreambuf_iterator<char>(in)), {});
        // An unreadable file would read as empty and pass the search below without proving
        // anything.
        ASSERT_FALSE(image.empty()) << path;
        EXPECT_EQ(image.find(plain), std::string::npos) << path;
    }
}

}  // namespace
