/*
 * Checks the packing side of the program from the encoder up to the finished halvane-pack tool.
 * Texts go through EncodeBlocks and back through the runner's own decoder, scripts go through
 * PrepareScript and CheckScript and their findings are compared with the exact printed words, and
 * the tool itself is started through the shell and judged by its exit code, its messages and the
 * bytes it leaves. The tool tests read packed editors back in this same process with FindPackage,
 * ReadPackageOptions and LoadPackage, called in that order. Those calls and the line store keep
 * process-wide state, so the fixture resets it before each test.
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
#include "pack/check_report.h"
#include "pack/compiled_script.h"
#include "pack/package_file.h"
#include "pack/script_check.h"
#include "pack/script_source.h"
#include "platform/heap.h"
#include "script/line_store.h"
#include "startup/package_reader.h"

using namespace std::string_literals;

namespace {

// Decodes back-to-back blocks with the runner's decoder.
bool DecodeAll(const std::vector<uint8_t>& blocks, std::string& text) {
    // A block is a two-byte stream length, a two-byte text size, the stream and one check byte,
    // with numbers low byte first. That makes length + 5 bytes in all, which is how far each pass
    // moves on. When a block is refused, text keeps what the blocks before it gave, so the result
    // counts only after true.
    text.clear();
    std::vector<uint8_t> output(kDecodeBufferSize);
    for (size_t at = 0; at < blocks.size();) {
        // Four header bytes and the check byte are the least a block can take, so a shorter rest
        // is a damaged tail. The subtraction cannot wrap, because the loop condition keeps at
        // below the size.
        if (blocks.size() - at < 5) return false;
        const size_t length = blocks[at] | blocks[at + 1] << 8;
        // This must come before the check byte is read: the length is taken from the data, and a
        // wrong one would lead the loop below past the end of the vector.
        if (length > kMaxStreamLength || at + length + 5 > blocks.size()) return false;
        // The check byte is the exclusive or of everything before it in the block, header
        // included, hence length + 4 bytes.
        uint8_t check = 0;
        for (size_t i = at; i < at + length + 4; ++i)
            check ^= blocks[i];
        if (check != blocks[at + length + 4]) return false;
        // The decoder gets the whole block with its header and check byte, not the bare stream.
        if (!DecodeBlock({blocks.data() + at, length + 5}, output)) return false;
        // The decoder puts a two-byte size at the start of the buffer and the text after it, so
        // the text begins at offset 2.
        text.append(reinterpret_cast<const char*>(output.data() + 2), output[0] | output[1] << 8);
        at += length + 5;
    }
    return true;
}

// Inputs chosen for the places where an encoder can go wrong: one to three bytes, every byte
// value, long runs, noise without repeats, small alphabets full of repeats, and texts that need
// several blocks. None of them is empty.
std::vector<std::string> AwkwardTexts() {
    // The seed is fixed, and the standard defines the numbers mt19937 gives, so each run on each
    // platform tests the same texts. Taking the remainder keeps that true, while the library's
    // distributions may differ between platforms.
    std::mt19937 random(12345);
    // Gives n bytes with values from 0 to alphabet - 1. An alphabet of 256 leaves little to match,
    // one of 2 or 3 gives a match almost everywhere.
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
    // A block holds at most 32767 bytes of text, so 70000 bytes need three blocks. The numbers
    // that change from line to line keep the repeats from being one endless copy.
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
    // Sizes at and beside powers of two and the block limit: 32767 fills one block, 32768 spills
    // one byte into a second, 65534 fills two and 65535 starts a third. Each size is tried with a
    // mixed text and with a single repeated byte.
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
    // Even passes give ten letters and odd ones nine, each run followed by one changing byte. That
    // is 2000 times 11 and 2000 times 10 bytes, 42000 in all, so the pattern also crosses a block
    // boundary.
    for (int i = 0; i < 4000; ++i)
        broken += std::string(i % 2 ? 9 : 10, 'q') + char(i % 250);
    texts.push_back(broken);
    return texts;
}

// Packs each text with both parsers and decodes it again. Comparing inside EXPECT_TRUE makes a
// failure print the size and not two texts of up to 100000 bytes.
TEST(BlockEncoder, EverythingPackedDecodesToTheSameBytes) {
    for (const std::string& text : AwkwardTexts()) {
        const std::vector<uint8_t> blocks = EncodeBlocks(text);
        // The second argument selects the greedy parse; without it the encoder uses the optimal
        // one.
        const std::vector<uint8_t> greedy = EncodeBlocks(text, true);
        std::string back;
        ASSERT_TRUE(DecodeAll(blocks, back)) << "size " << text.size();
        EXPECT_TRUE(back == text) << "size " << text.size();
        ASSERT_TRUE(DecodeAll(greedy, back)) << "greedy, size " << text.size();
        EXPECT_TRUE(back == text) << "greedy, size " << text.size();
        // The optimal parse may equal the greedy one, as on a text of one byte, but must not come
        // out larger.
        EXPECT_LE(blocks.size(), greedy.size()) << "size " << text.size();
        // No text means no blocks. As every text here holds something, this asserts that each one
        // gives at least one block.
        EXPECT_EQ(blocks.empty(), text.empty());
    }
}

TEST(BlockEncoder, OptimalParseBeatsGreedyWhereMatchesOverlap) {
    // Greedy matching takes a short match where a literal would let a longer
    // one start; on text with many short repeats the optimal parse is smaller.
    std::mt19937 random(7);
    // 20000 bytes stay within one block for both parsers, so a difference in size comes from the
    // choice of matches and not from where the text is split.
    std::string text(20000, '\0');
    for (char& c : text)
        c = char('a' + random() % 4);
    // Strictly smaller is asked for here, while the round trip above accepts equal sizes.
    EXPECT_LT(EncodeBlocks(text).size(), EncodeBlocks(text, true).size());
}

TEST(BlockEncoder, BlocksHoldAtMost32767Bytes) {
    // One byte more than a block can hold, so the encoder has to give a block of 32767 bytes and a
    // second one of a single byte.
    const std::vector<uint8_t> blocks = EncodeBlocks(std::string(32768, 'a'));
    // The first two bytes are the packed stream's length, which finds the next block: with the
    // five bytes around the stream, it starts at first + 5. The text size stands two bytes into
    // each block.
    const size_t first = blocks[0] | blocks[1] << 8;
    EXPECT_EQ(blocks[2] | blocks[3] << 8, 32767);
    EXPECT_EQ(blocks[first + 5 + 2] | blocks[first + 5 + 3] << 8, 1);
}

// PrepareScript turns an author's text into what the runner reads: lines ended in CR LF and
// letters in code page 852. A text that is not valid UTF-8 is taken to be in the runner's
// character set already.
TEST(ScriptSource, LineEndsAndCharacterSet) {
    // The cases show that a blank line survives, that CR LF is not doubled, that a last line
    // without an end gets none, and that a byte order mark is dropped. The literals with hex
    // escapes are split before "as", because the letter a would otherwise be read as one more hex
    // digit.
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
    EXPECT_FALSE(PrepareScript("170 a\n170 \xE2\x82\xAC\n", text, error));  // the euro sign
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// What check prints of a script named s.txt (source lines ended in LF, as
// an author writes them), its list files looked for in directory.
std::string Printed(const std::string& source, const std::string& directory = {}) {
    std::string text, error;
    // EXPECT and not ASSERT, as gtest's ASSERT macros return without a value and so do not compile
    // in a function that returns a string.
    EXPECT_TRUE(PrepareScript(source, text, error)) << error;
    const CheckResult result = CheckScript(text, "s.txt", directory);
    std::ostringstream out;
    PrintFindings(result.findings, "s.txt", out);
    return out.str();
}

// The mistakes authors make, each a small script and all that check prints
// of it: the place, the cause and the fix.
TEST(ScriptCheck, NamesEveryMistakeWithItsLineItsCauseAndItsFix) {
    struct Case {
        // Has to be a std::string built with the s suffix: one script holds a zero byte in a file
        // name, and a plain literal would end there and lose the rest of the line.
        std::string script;
        // All the output, compared exactly. A finding too many, one missing, another order or a
        // changed word fails the case, so a message reworded in the checker has to be reworded
        // here too.
        const char* printed;
    } cases[] = {
        // a list field's list without items
        {"51 0\n190 10 1 Thing\n220 0 0 9 Kinds Kind\n172\n173 Kinds\n130 2 Kinds\n172\n"s,
         "s.txt:6: error: the list of the field 'Kind' (line 3) has no items: the field takes "
         "typed values only; write its items as 150 lines right after the header [empty-list]\n"},
        // a list field's list with items of another type
        {"51 0\n190 10 1 Thing\n220 0 0 9 Kinds Kind\n172\n173 Kinds\n131 2 Kinds\n150 0 A\n150 1 B\n"s,
         "s.txt:6: error: the list of the field 'Kind' (line 3) has no items (the 150 line after "
         "it is an item of another type: a 131 list takes 151 lines): the field takes typed values "
         "only; write its items as 151 lines right after the header [empty-list]\n"},
        // a menu without items, one that an item of another type ends, one that miscounts
        {"130 1 Empty\n130 2 Menu\n150 1 A\n151 2 B\n130 3 M\n150 1 A\n150 2 B\n172\n"s,
         "s.txt:1: error: the menu has no items: the runner shows nothing and goes on with the "
         "next line; write its items as 150 lines right after it [empty-list]\n"
         "s.txt:2: warning: the header counts 2 items, the list has 1: an item may have been lost; "
         "otherwise correct the count [list-count]\n"
         "s.txt:4: warning: a 151 item after the items of the 130 list at line 2 ends it: the "
         "items from here on are left out; write them as 150 lines [list-item-type]\n"
         "s.txt:5: warning: the header counts 3 items, the list has 2: an item may have been lost; "
         "otherwise correct the count [list-count]\n"},
        // a field past the record's end
        {"51 0\n190 10 3 Lumps\n201 9 0 9 Count\n200 -1 0 9 Before\n172\n"s,
         "s.txt:3: warning: the word field 'Count' at offset 9 ends at byte 11, past the end of "
         "the 10-byte record: the editor shows bytes of another record as its value, and cannot "
         "read the last record; keep the field within the record, or give 190 the record's whole "
         "size [field-past-record]\n"
         "s.txt:4: warning: the byte field 'Before' at offset -1 lies before the record: the "
         "editor shows bytes of another record as its value, and cannot read the last record; keep "
         "the field within the record, or give 190 the record's whole size [field-past-record]\n"},
        // record names past the record's end
        {"51 0\n190 16 3 Lumps\n204 0 0 9 Offset\n205 8\n190 16 3 Lumps\n204 0 0 9 Offset\n206 8 10\n172\n"s,
         "s.txt:4: warning: the record-name line reads 40 bytes from offset 8, past the end of the "
         "16-byte record: each name runs into the next record, and the last record cannot be read "
         "where the file ends after it; read the name's own bytes with 206 8 8 [name-past-record]\n"
         "s.txt:7: warning: the record name's 10 bytes at offset 8 run past the end of the 16-byte "
         "record: each name runs into the next record, and the last record cannot be read where "
         "the file ends after it; keep the name within the record [name-past-record]\n"
         "s.txt:7: note: 206 reads a record name of a given length: an extension of this runner, "
         "which a runner without it stops at [extension]\n"},
        // a letter in a number of a record line
        {"51 0\n190 1O 80 Lumps\n200 0 0 9 A\n172\n"s,
         "s.txt:2: warning: '1O' is read as the number 1 (the record size) and the 'O' after it is "
         "passed over: write the number in digits alone, with a blank after it [glued-number]\n"},
        // a number glued to a letter, a decimal point, words before a number
        {"51 $1G\n52 1.5\n94 <?> Your 5 ships\n172\n"s,
         "s.txt:1: warning: '$1G' is read as the number $1 (the offset) and the 'G' after it is "
         "passed over: write the number in digits alone, with a blank after it [glued-number]\n"
         "s.txt:2: warning: '1.5' is read as the number 1 (the offset) and the '.' after it is "
         "passed over: write the number in digits alone, with a blank after it [glued-number]\n"
         "s.txt:3: warning: the runner passes over 'Your' and takes 5 as the low bound: write the "
         "numbers first and the words after them [words-before-number]\n"},
        // bounds that do not fit their type, or come in the wrong order
        {"94 <?> 0 99999999999 Lumps\n90 <?> 10 5 Level\n51 0\n190 4 1 T\n200 0 0 300 Level\n202 1 -5 -9 Mood\n172\n"s,
         "s.txt:1: warning: 99999999999 is no long integer (-2147483648 to 2147483647): the runner "
         "does not take it as the high bound but shows it as part of the title; give a number "
         "within the type [number-fit]\n"
         "s.txt:2: warning: the low bound 10 lies above the high bound 5: every answer is refused; "
         "give the low bound first [bounds-order]\n"
         "s.txt:5: warning: the high bound 300 of the byte field 'Level' lies outside a byte's 0 "
         "to 255: no value of the field reaches it; give a bound within the type, or the field "
         "line of a wider type [number-fit]\n"
         "s.txt:6: warning: the low bound -5 of the short integer field 'Mood' lies above the high "
         "bound -9: no value can be typed or chosen; give the low bound first [bounds-order]\n"},
        // values that do not fit their type
        {"90 300\n91 -5\n130 1 Levels\n150 256 Top\n240 3 $1FF\n172\n"s,
         "s.txt:1: warning: 300 does not fit a byte (0 to 255): the runner takes 44 as the value; "
         "give a number within the type [number-fit]\n"
         "s.txt:2: warning: the minus sign of -5 is passed over, as a word has no sign: the runner "
         "takes 5 as the value; give a number from 0 to 65535 [number-fit]\n"
         "s.txt:4: warning: 256 does not fit a byte (0 to 255): the runner takes 0 as the item's "
         "value; give a number within the type [number-fit]\n"
         "s.txt:5: warning: $1FF does not fit a byte (0 to 255): the runner takes 255 as the "
         "value; give a number within the type [number-fit]\n"},
        // two labels that read as one
        {"120 Find\n173 Find lump\n172\n173 Find name\n172\n"s,
         "s.txt:4: warning: '173 Find name' defines the label FIND again, as a label is its first "
         "word only (line 2, '173 Find lump', defines it first): no jump or list field reaches "
         "this one; give it a one-word name of its own [duplicate-label]\n"},
        // a menu action that runs on into the next one
        {"173 Menu\n130 3 Lumps\n150 1 Find\n150 2 Rename\n150 3 Leave\n110 1\n120 Find\n110 2\n120 Rename\n172\n173 Find\n170 found\n173 Rename\n170 renamed\n120 Menu\n"s,
         "s.txt:13: warning: the action Find of the menu at line 2 runs on into the action Rename "
         "here, as no jump or 172 ends it: end it with 120 Menu (or 172) before this line "
         "[runs-on]\n"},
        // a menu whose compares leave a choice out and run on into an action
        {"173 Menu\n130 3 Lumps\n150 1 Find\n150 2 Rename\n150 3 Leave\n110 1\n120 Find\n110 2\n120 Rename\n173 Find\n170 found\n120 Menu\n173 Rename\n170 renamed\n120 Menu\n"s,
         "s.txt:10: warning: when the choice matches none of the compares after the menu at line "
         "2, the run goes on into the action Find here: end the compares with 172 or a jump "
         "[runs-on]\n"},
        // lines the runner cannot compile, and a call to a label no line defines
        {"x\n\n99\n150 x\n11 <?>\n120\n177 Nowhere\n172\n"s,
         "s.txt:1: error: 'x' has no command number: the run stops here with \"Not defined "
         "function in line: 1\"; begin it with one, or with ; for a comment [no-command-number]\n"
         "s.txt:2: error: an empty line is no command: the run stops here with \"Not defined "
         "function in line: 2\"; remove it, or write ; for an empty comment [no-command-number]\n"
         "s.txt:3: error: no command has the number of '99': the run stops here with \"Not defined "
         "function in line: 3\"; use a command number of the reference [unknown-command]\n"
         "s.txt:4: error: a number of '150 x' does not scan: the run stops here with \"Not defined "
         "function in line: 4\"; write it in decimal, or in hex after $, with no letters in it "
         "[bad-number]\n"
         "s.txt:5: error: the command of '11 <?>' takes no <?>: the run stops here with \"Not "
         "defined function in line: 5\"; give the value itself [ask-marker]\n"
         "s.txt:6: error: '120' names no label: the run stops here with \"Not defined function in "
         "line: 6\"; write the label after the number [no-label]\n"
         "s.txt:7: warning: call to the label 'Nowhere' that no line defines: the run stops here "
         "with \"label: Nowhere not found\"; add a line 173 Nowhere, or correct the name "
         "[missing-label]\n"},
        // arguments that the commands scan when they run, and that fail every time
        {"10 SAVE.DAT\n51 at $10\n52\n44 xyz\n120 Gone\n110 <TEMP>\n120 Same\n95\n172\n173 Same\n172\n"s,
         "s.txt:2: error: the offset 'at $10' is no number: the run stops here with \"can't seek "
         "absolute in the file\"; write it in decimal, or in hex after $ [bad-argument]\n"
         "s.txt:3: error: the offset is missing: the run stops here with \"can't seek forward in "
         "the file\"; write it in decimal, or in hex after $ [bad-argument]\n"
         "s.txt:4: error: the value 'xyz' is no number: the try-find fails every time, writes "
         "\"conversion error\" to the status area and goes on with its next line; write it in "
         "decimal, or in hex after $ [bad-argument]\n"
         "s.txt:5: warning: jump to the label 'Gone' that no line defines: the run stops here with "
         "\"label: Gone not found\"; add a line 173 Gone, or correct the name [missing-label]\n"
         "s.txt:6: error: a compare takes no <TEMP>, as it compares the temporary value with its "
         "argument: the run stops here with \"conversion error\"; give the number to compare with "
         "[bad-argument]\n"
         "s.txt:8: error: the text is missing: the run stops here with \"need value to write\"; "
         "write the text after the command number [bad-argument]\n"},
        // list fields whose labels lead to no list
        {"51 0\n190 8 1 T\n220 0 0 3 Missing A\n220 1 0 3 Odd B\n172\n173 Odd\n170 no list\n"s,
         "s.txt:3: error: no 173 line gives the list label 'Missing': the runner shows \"Label: "
         "Missing not found!\" and the field takes typed values only; add 173 Missing before its "
         "list, or correct the label [list-label-missing]\n"
         "s.txt:4: error: the list label 'Odd' leads to no list: the line after it, line 7, is no "
         "130 to 134, 155 or 254 line, so the runner shows \"Can't create data in line: 7\" and "
         "the field takes typed values only; put the list right after 173 Odd "
         "[no-list-after-label]\n"},
        // a zero byte, and an empty last line that the run reaches
        {"10 BIG\0.DAT\n170 Hello\n"s,
         "s.txt:1: warning: the line holds a zero byte: a file name with one names no file; remove "
         "it [zero-byte]\n"
         "s.txt:3: warning: the final line end gives the runner an empty last line 3, which the "
         "script reaches: the run ends there with \"Not defined function in line: 3\"; end the "
         "script with 172, or drop the final line end [empty-last-line]\n"},
        // the extensions
        {"51 <TEMP>\n190 16 <TEMP> Directory\n204 0 0 99 Offset\n206 8 8\n190 10 <TEMP/SIZE>\n200 0 0 1 A\n96 8 <?> Name\n172\n"s,
         "s.txt:1: note: 51 <TEMP> seeks by the long integer part of the temporary value: an "
         "extension of this runner, which a runner without it stops at [extension]\n"
         "s.txt:2: note: 190 with <TEMP> takes the record count from the word part of the "
         "temporary value: an extension of this runner, which a runner without it stops at "
         "[extension]\n"
         "s.txt:4: note: 206 reads a record name of a given length: an extension of this runner, "
         "which a runner without it stops at [extension]\n"
         "s.txt:5: note: 190 with <TEMP/SIZE> takes the records' size in bytes from the word part "
         "of the temporary value: an extension of this runner, which a runner without it stops at "
         "[extension]\n"
         "s.txt:7: note: 96 writes a text of fixed length: an extension of this runner, which a "
         "runner without it stops at [extension]\n"},

    };
    // The numbers in the expected texts follow from the scripts. 90 300 is said to give 44 because
    // a byte keeps 300 - 256, item value 256 gives 0, and $1FF, which is 511, gives 255. A word
    // field at offset 9 covers bytes 9 and 10, so it ends at 11, past a 10-byte record. Line
    // numbers count from 1 and include blank lines.
    for (const Case& c : cases)
        EXPECT_EQ(Printed(c.script), c.printed) << c.script;
    // A script without a mistake has nothing to say.
    EXPECT_EQ(Printed("173 Menu\n130 2 Menu\n150 1 A\n150 2 B\n110 1\n120 A\n172\n"
                      "173 A\n120 Menu\n"),
              "");
}

// The script gives one finding of each severity, so the three counters can be told apart from a
// total. Its quoted "x" also makes the printer escape quotes inside a JSON string.
TEST(ScriptCheck, CountsAndPrintsAsJson) {
    std::string text, error;
    ASSERT_TRUE(PrepareScript("51 <TEMP>\n90 300\n99 \"x\"\n172\n", text, error));
    const CheckResult result = CheckScript(text, "dir/s.txt");
    // Four lines are written, but the final line end leaves an empty fifth one, which is counted.
    // It gives no finding, because 172 ends the run before it.
    EXPECT_EQ(result.lines, 5u);
    EXPECT_EQ(result.findings.errors, 1u);
    EXPECT_EQ(result.findings.warnings, 1u);
    EXPECT_EQ(result.findings.notes, 1u);
    std::ostringstream json;
    // The path is passed as given and appears unchanged in the output. line and runnerLine are
    // equal here, as no line is long enough to be cut.
    PrintFindingsJson(result.findings, "dir/s.txt", result.lines, json);
    EXPECT_EQ(json.str(),
              "{\"script\": \"dir/s.txt\", \"lines\": 5, \"errors\": 1, \"warnings\": 1, "
              "\"notes\": 1, \"findings\": [\n"
              "  {\"file\": \"dir/s.txt\", \"line\": 1, \"runnerLine\": 1, \"severity\": "
              "\"note\", \"kind\": \"extension\", \"message\": \"51 <TEMP> seeks by the long "
              "integer part of the temporary value: an extension of this runner, which a runner "
              "without it stops at\"},\n"
              "  {\"file\": \"dir/s.txt\", \"line\": 2, \"runnerLine\": 2, \"severity\": "
              "\"warning\", \"kind\": \"number-fit\", \"message\": \"300 does not fit a byte (0 "
              "to 255): the runner takes 44 as the value; give a number within the type\"},\n"
              "  {\"file\": \"dir/s.txt\", \"line\": 3, \"runnerLine\": 3, \"severity\": "
              "\"error\", \"kind\": \"unknown-command\", \"message\": \"no command has the "
              "number of '99 \\\"x\\\"': the run stops here with \\\"Not defined function in "
              "line: 3\\\"; use a command number of the reference\"}\n"
              "]}\n");
    // Without findings the list closes on the same line as it opens, so a reader of the output
    // still gets valid JSON with an empty array.
    std::ostringstream none;
    PrintFindingsJson(Findings{}, "s.txt", 2, none);
    EXPECT_EQ(none.str(),
              "{\"script\": \"s.txt\", \"lines\": 2, \"errors\": 0, \"warnings\": 0, "
              "\"notes\": 0, \"findings\": []}\n");
}

// The runner takes at most 255 bytes at a time, the line end among them. A line of 253 characters
// with CR LF just fits, while at 254 the LF is left over for the next line.
TEST(ScriptCheck, WarnsAboutLinesTheRunnerCuts) {
    std::string text;
    for (const auto& [length, letter] :
         {std::pair{252, 'a'}, {253, 'b'}, {254, 'c'}, {299, 'd'}, {254, 'e'}}) {
        // The separator goes before every line but the first, so that the last line has no line
        // end. With one it would be cut as well and there would be four warnings.
        if (!text.empty()) text += "\r\n";
        text += ';';
        text.append(size_t(length), letter);
    }
    std::ostringstream out;
    const CheckResult result = CheckScript(text, "s.txt");
    PrintFindings(result.findings, "s.txt", out);
    EXPECT_EQ(result.findings.warnings, 3u) << out.str();
    // Only the start of each warning is compared: the line and the length it reports, which counts
    // the semicolon.
    for (const char* words :
         {"s.txt:2: warning: the line has 254", "s.txt:3: warning: the line has 255",
          "s.txt:4: warning: the line has 300"}) {
        EXPECT_NE(out.str().find(words), std::string::npos) << words << "\n" << out.str();
    }
    // A finding after a cut line names its source line and the runner's.
    const CheckResult after =
        CheckScript(";" + std::string(300, 'x') + "\r\n99\r\n172\r\n", "s.txt");
    std::ostringstream shown;
    PrintFindings(after.findings, "s.txt", shown);
    EXPECT_NE(shown.str().find("s.txt:2: error: no command has the number of '99': the run stops "
                               "here with \"Not defined function in line: 3\"; use a command "
                               "number of the reference (runner line 3) [unknown-command]"),
              std::string::npos)
        << shown.str();
}

// Follows the cutting itself, which the line numbers in findings depend on: each stored line keeps
// the number of the source line it came from.
TEST(ScriptCheck, CutsLinesAsTheRunnerDoes) {
    // 254 letters and the CR fill the first 255 bytes, so the LF opens the second line. The 300
    // letters at the end split into 255 and 45, which makes four stored lines out of three.
    const std::vector<StoredLine> lines =
        CutLikeRunner(std::string(254, 'a') + "\r\n170 b\r\n" + std::string(300, 'c'));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, std::string(254, 'a'));
    EXPECT_EQ(lines[1].text, "\n170 b");  // the LF left over from line 1
    EXPECT_EQ(lines[1].sourceLine, 2u);
    EXPECT_EQ(lines[2].text, std::string(255, 'c'));
    EXPECT_EQ(lines[3].sourceLine, 3u);
}

// A final line end leaves the runner an empty last line, which matters only when some path through
// the script gets to it. The checker has to follow jumps, calls, menus and questions to know that.
TEST(ScriptCheck, WarnsOfAnEmptyLastLineOnlyWhenTheRunReachesIt) {
    // Each text already has CR LF ends and goes straight to CheckScript. The pairs differ in
    // little: 120 End is harmless when 172 stands behind the label, and leads to the empty line
    // when a plain 170 does.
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
        const CheckResult result = CheckScript(c.text, "s.txt");
        // Counts by kind, adding 1 for each match, so a second report of the same line would fail
        // as well as a missing one. Other warnings do not disturb the count.
        size_t told = 0;
        for (const Diagnostic& d : result.findings.list)
            told += d.kind == "empty-last-line";
        EXPECT_EQ(told, c.reached ? 1u : 0u) << c.text;
        // An empty last line is a warning, and no script in the table may give an error besides.
        EXPECT_EQ(result.findings.errors, 0u) << c.text;
    }
}

// The runner keeps 65535 lines. A script that fills them exactly must stay silent, and one more
// line of text must be told.
TEST(ScriptCheck, LinesPastTheLastKeptAreDropped) {
    std::string full;
    // Every label gets its own number, as equal ones would each add a duplicate-label warning and
    // spoil the counts.
    for (size_t n = 0; n < kMostStoredLines; ++n)
        full += "173 L" + std::to_string(n) + "\r\n";
    // The empty text after the last line end is the line dropped: harmless.
    const CheckResult kept = CheckScript(full, "s.txt");
    EXPECT_EQ(kept.findings.errors + kept.findings.warnings, 0u);
    const CheckResult past = CheckScript(full + "170 a\r\n172\r\n", "s.txt");
    std::ostringstream out;
    PrintFindings(past.findings, "s.txt", out);
    // All the dropped lines share one error, placed at the first of them.
    EXPECT_EQ(past.findings.errors, 1u);
    EXPECT_NE(out.str().find("s.txt:65536: error: the runner keeps 65535 lines; this line and "
                             "the 1 after it are dropped"),
              std::string::npos)
        << out.str();
}

// The runner offers 768 items of a list; the others are lines out of place.
TEST(ScriptCheck, WarnsOfAListPastTheMostItems) {
    // The header's count of 0 is wrong on purpose, so the count warning shows how many items were
    // accepted: 768, not 769.
    std::string script = "130 0 Many\n";
    for (int i = 0; i < 769; ++i)
        script += "150 " + std::to_string(i % 256) + " Item\n";
    EXPECT_EQ(Printed(script + "172\n"),
              "s.txt:1: warning: the header counts 0 items, the list has 768: an item may have "
              "been lost; otherwise correct the count [list-count]\n"
              "s.txt:770: warning: the list at line 1 has more than 768 items: the runner offers "
              "the first 768 and runs the others as lines out of place; move the list into a list "
              "file under two labels [list-too-long]\n");
}

// A script and its list file in a folder of their own.
class ListFileCheck : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override {
        // Gives the test a scratch folder of its own in root; the list files and the script's
        // directory are both taken from there.
        Enter("lists");
        // Lower case on purpose: the scripts name LISTS in capitals, as DOS authors do, and the
        // checker has to find the folder whatever its case.
        MakeDirectory("lists");
    }
    void TearDown() override { Leave(); }
    // What check prints of a script that loads the list UNITS from
    // LISTS\UNITS.LST, the file's findings named by its path from here.
    std::string Check(const std::string& listFile, const std::string& load = "LISTS\\UNITS.LST") {
        // The file is written under its right name even when load names another, so a test of a
        // misspelt name has a real neighbour to be compared with.
        MakeFile("lists/units.lst", listFile);
        std::string printed = Printed("155 " + load + " units\n172\n", root);
        // The scratch folder's path differs between runs, so it is cut out before the comparison.
        // Each pass removes one occurrence, so the loop ends.
        for (size_t at; (at = printed.find(root + "/")) != std::string::npos;)
            printed.erase(at, root.size() + 1);
#ifdef _WIN32
        // Windows finds the file under the script's spelling itself, and
        // check names it so; the POSIX host gives the folder's own.
        for (size_t at; (at = printed.find("LISTS/UNITS.LST")) != std::string::npos;)
            printed.replace(at, 15, "lists/units.lst");
#endif
        return printed;
    }
};

// Findings about the list itself carry the list file's name and line, but a label that the file
// lacks is reported at the script's 155 line, as no line of the file could be blamed for it.
TEST_F(ListFileCheck, ChecksTheListALoadLineReads) {
    struct Case {
        std::string file;
        // The UTF-8 case shows what a player would see: the two bytes of one letter, C4 and 86,
        // are two characters in code page 852, a box-drawing line and a small c with acute. List
        // files are read as they are, so the advice is to convert them first.
        std::string printed;
    } cases[] = {
        {";units\r\n173 Units\r\n130 2 Units\r\n150 0 Scout\r\n\r\n150 $01 Guard\r\n", ""},
        {"173 Other\r\n130 1 X\r\n150 0 Y\r\n",
         "s.txt:1: error: no 173 line of LISTS\\UNITS.LST gives the label UNITS: the runner stops "
         "with \"Label: UNITS not found in the file: LISTS\\UNITS.LST\"; add 173 UNITS before its "
         "list, or correct the label [list-file-label]\n"},
        {"173 Units\r\n;only a comment\r\n",
         "lists/units.lst:1: error: the file ends after the label UNITS: the list is empty, which "
         "ends the script without a message; write its header (130 to 134) and items after the "
         "label [empty-list]\n"},
        {"173 Units\r\n170 no header\r\n",
         "lists/units.lst:2: error: the line after the label UNITS is no list header (130 to "
         "134): the runner stops with \"Can't create data in the file: LISTS\\UNITS.LST in line: "
         "2\"; put the header right after the label [list-file-header]\n"},
        {"173 Units\r\n131 2 Units\r\n151 0 A\r\n;x\r\n151 $1G B\r\n",
         "lists/units.lst:5: error: the value '$1G' does not scan as a word: the runner stops with "
         "\"Conversion error in the file: LISTS\\UNITS.LST in line: 5\"; write the value first, in "
         "decimal or in hex after $ [list-file-value]\n"},
        {"173 Units\r\n130 1 Units\r\n173 Next\r\n",
         "lists/units.lst:2: error: the list UNITS has no items: an empty list ends the script, "
         "and a list field takes typed values only; write its items as 150 lines after the "
         "header [empty-list]\n"},
        {"173 Units\r\n131 1 Units\r\n150 0 A\r\n",
         "lists/units.lst:2: error: the list UNITS has no items (its item lines are 150 lines, "
         "which a 131 header does not take): an empty list ends the script, and a list field "
         "takes typed values only; write its items as 151 lines after the header [empty-list]\n"},
        {"173 Units\r\n130 3 Units\r\n150 0 A\r\n150 300 B\r\n",
         "lists/units.lst:2: warning: the header counts 3 items, the list has 2: an item may have "
         "been lost; otherwise correct the count [list-count]\n"
         "lists/units.lst:4: warning: the value 300 does not fit a byte (0 to 255): the runner "
         "takes it as 44; write a value within the type [number-fit]\n"},
        {"173 Units\r\n130 Unit names\r\n150 0 A\r\n",
         "lists/units.lst:2: warning: the header has no item count: its first word 'Unit' is "
         "taken as one and the title is 'names'; write the count first: 130 1 Unit names "
         "[list-count]\n"},
        {"173 Units\r\n130 1 Jednostki\r\n150 0 \xC4\x86wiczenia\r\n",
         "lists/units.lst:3: warning: the file is written in UTF-8, but the runner reads list "
         "files in code page 852 and would show '\xC4\x86' as '\xE2\x94\x80\xC4\x87'; convert "
         "it for the player with: halvane-pack list lists/units.lst -o OUTPUT [list-utf8]\n"},
        {"173 Units\r\n130 1 Units\r\n150 0 \xE2\x82\xAC\r\n",
         "lists/units.lst:3: warning: the file reads as UTF-8, but this line holds a character "
         "that code page 852, the runner's character set, lacks; write it with the letters of "
         "that code page [list-utf8]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.file), c.printed) << c.file;
    std::string many = "173 Units\r\n130 768 Units\r\n";
    for (int i = 0; i < 769; ++i)
        many += "150 " + std::to_string(i % 256) + " Unit\r\n";
    EXPECT_EQ(Check(many),
              "lists/units.lst:771: warning: the list UNITS has more than 768 items: the runner "
              "reads the first 768; split it under two labels [list-too-long]\n");
}

// A misspelt list file is an error when the folder it names is there; a
// file elsewhere is only not checked.
TEST_F(ListFileCheck, AMissingListFileIsNamed) {
    // The list is free of mistakes, so every finding below is about the file's name and none about
    // its contents.
    const std::string good = "173 Units\r\n130 1 Units\r\n150 0 A\r\n";
    // One letter is missing from a name that the folder holds, so the error offers that name,
    // spelt as it is on the disk.
    EXPECT_EQ(Check(good, "LISTS\\UNIT.LST"),
              "s.txt:1: error: there is no UNIT.LST in LISTS\\ beside the script, so the runner "
              "shows \"Can't open the data file: LISTS\\UNIT.LST\"; did you mean "
              "LISTS\\units.lst? [list-file-missing]\n");
    // The folder is there, which makes this an error too, but no file in it is close enough to
    // OTHER.LST to be offered.
    EXPECT_EQ(Check(good, "LISTS\\OTHER.LST"),
              "s.txt:1: error: there is no OTHER.LST in LISTS\\ beside the script, so the runner "
              "shows \"Can't open the data file: LISTS\\OTHER.LST\"; correct the name, or put "
              "the file there [list-file-missing]\n");
    // Must come before units.lst is put beside the script further down: then this name would be
    // found and its list read.
    EXPECT_EQ(Check(good, "UNITS.LST"),
              "s.txt:1: note: the list file UNITS.LST is not beside the script, so its list is "
              "not checked; the player's folder must hold it [list-not-checked]\n");
    EXPECT_EQ(Check(good, "DATA\\UNITS.LST"),
              "s.txt:1: note: the list file DATA\\UNITS.LST is not beside the script, so its list "
              "is not checked; the player's folder must hold it [list-not-checked]\n");
    // A path from a drive or the root says nothing about the folder beside the script, so the
    // checker does not look for it and gives a note.
    EXPECT_EQ(Check(good, "C:\\LISTS\\UNITS.LST"),
              "s.txt:1: note: the list file C:\\LISTS\\UNITS.LST is named from a drive or the "
              "root, so its list is not checked; the player's folder must hold it "
              "[list-not-checked]\n");
    // Until now the script's own folder held no list file, and a name without a folder got only a
    // note. With units.lst in it, two swapped letters are reported as an error with a suggestion.
    MakeFile("units.lst", good);
    EXPECT_EQ(Check(good, "UNTIS.LST"),
              "s.txt:1: error: there is no UNTIS.LST beside the script, so the runner shows "
              "\"Can't open the data file: UNTIS.LST\"; did you mean units.lst? "
              "[list-file-missing]\n");
}

// The tool itself, run from the build directory.
class PackerTool : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override {
        // LoadPackage fills the line store of this process and the package reader remembers where
        // it found a package. Both outlast a test, so each test starts with a full heap budget, an
        // empty store and a reader that knows no package.
        HeapSetBudget(kDefaultHeapBudget);
        Clear();
        ResetPackageReader();
        Enter("pack");
        // Any file serves as the runner image.
        runner = root + "/runner";
        // The literal is split after \x7F, because the E of ELF is a hex digit and would be taken
        // into the escape. The image has 20017 bytes, enough to be cut short by the write limit
        // that one test sets.
        Write(runner, std::string(20000, 'R') +
                          "\x7F"
                          "ELF runner image");
    }
    void TearDown() override {
        // Empties the store again, so that the lines of a loaded package do not stay behind for
        // tests of other fixtures.
        Clear();
        Leave();
    }
    // Binary mode keeps LF and bytes above 127 as they are on every platform. The stream is a
    // temporary that is closed at the end of the statement, so the tool started next sees the
    // whole file. An existing file is replaced.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened reads as an empty string without an error, so a test that needs
    // the file to exist has to compare it with something that is not empty.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Starts the built tool through the shell and returns its exit code, or -1 when a signal ended
    // it. Both output streams go to out.txt and from there into output, which holds the last run
    // only, so it has to be looked at before the next call. The arguments are not quoted, so paths
    // with blanks would fall apart.
    int Run(const std::string& arguments) {
        const std::string command =
            std::string(HALVANE_PACK_TOOL) + " " + arguments + " >" + root + "/out.txt 2>&1";
        const int status = std::system(command.c_str());
        output = Read(root + "/out.txt");
        // Windows writes the packer's lines ended in CR LF, as text goes there.
        std::erase(output, '\r');
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string runner, output;
};

// Follows one script through the whole chain: pack, read by the runner's loader, unpack. The
// source has a comment, a blank line and plain LF ends, so that each step has something it could
// lose.
TEST_F(PackerTool, PackRoundTripThroughTheRunner) {
    const std::string source = ";Start\n170 Hello\n\n120 Done\n173 Done\n172\n";
    Write(root + "/s.txt", source);
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + runner), 0) << output;
    const std::string packed = root + "/game";
#ifndef _WIN32
    // On POSIX systems the packed editor must be runnable by its owner without a further step.
    struct stat info {};
    ASSERT_EQ(::stat(packed.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
#endif
    // The runner stands unchanged at the front of the editor, and everything the packer adds comes
    // behind it.
    EXPECT_EQ(Read(packed).substr(0, Read(runner).size()), Read(runner));

    // The order matters: the package has to be found before its options byte can be read and its
    // blocks loaded.
    ASSERT_TRUE(FindPackage(packed));
    // Seven bytes lie between the runner and the first block, six of marker and one of options.
    // For this image of 20017 bytes the blocks start at 20024.
    EXPECT_EQ(PackageStart(), Read(runner).size() + 7);
    ASSERT_TRUE(ReadPackageOptions(packed));
    // 1 is the value without any switch; --no-backup, tried at the end of the test, turns it into
    // 0.
    EXPECT_EQ(PackageOptionsValue(), 1);
    ASSERT_TRUE(LoadPackage(packed));
    std::vector<std::string> expected;
    // Seven lines from six written ones, as the final line end gives the runner an empty last
    // line. The comment and the blank line take places too, so line numbers in the runner match
    // those in the source.
    for (const char* line : {";Start", "170 Hello", "", "120 Done", "173 Done", "172", ""}) {
        // The loader stores lines in compiled form, so the expected text has to go through the
        // same compiler before it can be compared.
        expected.push_back(CompileLine(line));
    }
    std::vector<std::string> lines;
    // The store numbers its lines from 1.
    for (uint32_t i = 1; i <= lineStore.lineCount; ++i)
        lines.push_back(GetLine(i));
    EXPECT_EQ(lines, expected);

    ASSERT_EQ(Run("unpack " + packed + " -o " + root + "/back.txt"), 0) << output;
    // The blank line and the comment come back, but the line ends are CR LF and not the LF of the
    // source: unpacking gives the text as it was packed.
    EXPECT_EQ(Read(root + "/back.txt"),
              ";Start\r\n170 Hello\r\n\r\n120 Done\r\n173 Done\r\n172\r\n");
    EXPECT_NE(output.find("options byte 1"), std::string::npos) << output;

    ASSERT_EQ(Run("pack " + root + "/s.txt --no-backup -o " + root + "/quiet --runner " + runner),
              0);
    // Makes the reader forget the first editor before the second is searched, as what it found is
    // kept in process-wide state.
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
    // The ending in capitals counts as .exe, so no note is due.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game.EXE --runner " + windows), 0)
        << output;
    EXPECT_EQ(output.find(note), std::string::npos) << output;
    EXPECT_EQ(Read(root + "/game.EXE").substr(0, Read(windows).size()), Read(windows));
    ASSERT_TRUE(FindPackage(root + "/game.EXE"));
    // The loader finds the package behind a Windows image just as behind any other.
    ASSERT_TRUE(LoadPackage(root + "/game.EXE"));
    EXPECT_EQ(GetLine(1), CompileLine("170 Hello"));
    // The missing ending is only worth a note: the editor is still written and the exit code is 0.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + windows), 0);
    EXPECT_NE(output.find(note), std::string::npos) << output;
    // The same kind of name without .exe behind the other runner must not bring the note, as it is
    // meant for Windows programs alone.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/linux --runner " + runner), 0);
    EXPECT_EQ(output.find(note), std::string::npos) << output;
}

// unpack can recognise a package by the form of its blocks when the marker is not its own. With
// 40029 bytes the text fills more than one block, so the search has to follow a chain of them.
TEST_F(PackerTool, UnpackFindsAPackageWithAnotherMarker) {
    const std::string text = "170 Packed elsewhere\r\n" + std::string(40000, 'x') + "\r\n172\r\n";
    const std::vector<uint8_t> blocks = EncodeBlocks(text);
    // Laid out by hand as the packer does it: the image, six bytes of marker, an options byte of 0
    // and then the blocks.
    Write(root + "/other",
          Read(runner) + "OTHER!" + '\0' + std::string(blocks.begin(), blocks.end()));
    ASSERT_EQ(Run("unpack " + root + "/other --raw -o " + root + "/back.txt"), 0) << output;
    EXPECT_EQ(Read(root + "/back.txt"), text);
    EXPECT_NE(output.find("block structure"), std::string::npos) << output;
    EXPECT_NE(output.find("options byte 0"), std::string::npos) << output;
    // The bare runner image has no blocks, and the search by structure must not take its bytes for
    // some.
    EXPECT_NE(Run("unpack " + runner), 0);
}

TEST_F(PackerTool, BadInputFailsWithAMessage) {
    Write(root + "/s.txt", "172\n");
    Write(root + "/euro.txt", "170 \xE2\x82\xAC\n");
    // Besides being the one good run, this makes the editor that a later case offers as a runner.
    // If it failed, that case would report an unreadable runner, hence ASSERT.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + runner), 0);
    // Each command line with words its message must contain. The euro script shows that pack names
    // the line a character fails on, and the last case hands check a folder in place of a script.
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
    // Only a code other than 0 is asked for, since the kinds of failure have different codes. The
    // words show that it failed for the expected reason.
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.arguments), 0) << c.arguments;
        EXPECT_NE(output.find(c.words), std::string::npos) << c.arguments << "\n" << output;
    }
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(output.find("halvane-pack pack SCRIPT"), std::string::npos);
}

TEST_F(PackerTool, PackNeverWritesOverItsInputs) {
    // Kept in a variable, so that every case can compare the guarded bytes with those from before
    // the run.
    const std::string script = root + "/s.txt", source = "170 a\n172\n";
    Write(script, source);
    // A copy of the packer, so that a refusal that fails harms no built tool.
    const std::string packer =
        root + "/packer" + std::filesystem::path(HALVANE_PACK_TOOL).extension().string();
    // The copy has the extension of the built tool, as Windows needs .exe to start it.
    std::filesystem::copy_file(HALVANE_PACK_TOOL, packer);
    // The owner must be able to run the copy whatever permissions came along with it.
    std::filesystem::permissions(packer, std::filesystem::perms::owner_all);
#ifndef _WIN32
    // The link has another path but leads to the script. A packer that compared only names would
    // write through it and destroy the script.
    std::filesystem::create_symlink(script, root + "/link.txt");
#endif
    // Ends in the -o switch, so each case completes the command by adding the output path.
    const std::string self = packer + " pack " + script + " --runner " + runner + " -o ";
    // guarded is the file whose bytes must survive. For the link that is the script behind it, not
    // the output path itself.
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
        const std::string before = Read(c.guarded);
        // Run cannot be used here, because it starts the built tool and the test has to run the
        // copy.
        const int status = std::system((c.command + " >" + root + "/out.txt 2>&1").c_str());
        output = Read(root + "/out.txt");
        // 2 is the code for a refused output path, apart from the 1 that findings or a failed
        // conversion give.
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.command << "\n" << output;
        EXPECT_NE(output.find(c.words), std::string::npos) << c.command << "\n" << output;
        EXPECT_TRUE(Read(c.guarded) == before) << c.command;
    }
}

TEST_F(PackerTool, AFailedPackLeavesTheOldOutputWhole) {
    Write(root + "/s.txt", "170 a\n172\n");
    // Stands for an editor from an earlier run, which must stay usable when the new pack fails
    // halfway.
    const std::string old = "the editor packed before";
    // A folder of its own, so that the listing further down shows only what pack itself leaves
    // there and not the fixture's files.
    std::filesystem::create_directory(root + "/out");
    Write(root + "/out/game", old);
    // Writes stop at 2048 bytes, well inside the runner image.
    const std::string command = "sh -c 'trap \"\" XFSZ; ulimit -f 4; " +
                                std::string(HALVANE_PACK_TOOL) + " pack " + root + "/s.txt -o " +
                                root + "/out/game --runner " + runner + "' >/dev/null 2>&1";
    // The shell ignores XFSZ and the packer inherits that, so a write past the limit fails with an
    // error. Otherwise the signal would end the packer before it could clean up.
    EXPECT_NE(std::system(command.c_str()), 0);
    // The old editor survives only if the packer writes elsewhere first and puts the result in
    // place at the end.
    EXPECT_EQ(Read(root + "/out/game"), old);
    // No half-written file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/out"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"game"});
    // The same command without the limit replaces the old file, which shows that the failure above
    // came from the limit and not from the arguments.
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/out/game --runner " + runner), 0);
    EXPECT_EQ(Read(root + "/out/game").substr(0, Read(runner).size()), Read(runner));
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(output, "halvane-pack 1.05\n");
}

// check exits with 1 for an error, and with --strict for a warning too;
// pack prints the same findings and with --strict writes nothing while
// there is one.
TEST_F(PackerTool, CheckAndPackTellTheFindings) {
    Write(root + "/good.txt", "170 a\n172\n");
    Write(root + "/bad.txt", "170 a\n150 x\n172\n");
    Write(root + "/slip.txt", "120 Gone\n172\n");
    EXPECT_EQ(Run("check " + root + "/good.txt --verbose"), 0) << output;
    // --verbose lists the compiled lines with a double bar between the command number and its
    // argument.
    EXPECT_NE(output.find(root + "/good.txt:1: 170\u2016a"), std::string::npos) << output;
    EXPECT_EQ(Run("check " + root + "/bad.txt"), 1) << output;
    EXPECT_NE(output.find(root + "/bad.txt:2: error: a number of '150 x' does not scan"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(root + "/bad.txt: 4 lines, 1 error(s), 0 warning(s)\n"),
              std::string::npos)
        << output;
    // A warning alone leaves the exit code at 0; the next run shows that --strict raises it to 1
    // for the same script.
    EXPECT_EQ(Run("check " + root + "/slip.txt"), 0) << output;
    EXPECT_EQ(Run("check " + root + "/slip.txt --strict"), 1) << output;
    EXPECT_EQ(Run("check " + root + "/slip.txt --format=json"), 0) << output;
    // rfind with position 0 finds the text only at the very start. So the summary line or a
    // listing printed before the JSON would fail here, as a program reading the output would.
    EXPECT_EQ(output.rfind("{\"script\": \"" + root +
                               "/slip.txt\", \"lines\": 3, \"errors\": 0, "
                               "\"warnings\": 1, \"notes\": 0, \"findings\": [\n  {\"file\": ",
                           0),
              0u)
        << output;
    EXPECT_NE(output.find("\"kind\": \"missing-label\""), std::string::npos) << output;
    // The listing would break up the JSON, so the two switches together are refused as a usage
    // error with code 2.
    EXPECT_EQ(Run("check " + root + "/slip.txt --format=json --verbose"), 2) << output;

    const std::string game = root + "/game";
    // Without --strict the warning does not stop the pack. This also leaves an editor in place,
    // which the loop below has to remove first.
    ASSERT_EQ(Run("pack " + root + "/slip.txt -o " + game + " --runner " + runner), 0) << output;
    EXPECT_NE(output.find(root + "/slip.txt:1: warning: jump to the label 'Gone' that no line "
                                 "defines"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(root + "/slip.txt: 3 lines, 0 error(s), 1 warning(s)\n"),
              std::string::npos)
        << output;
    // --strict refuses the script with only a warning just as it does the one with an error.
    for (const char* script : {"/slip.txt", "/bad.txt"}) {
        // Without this the editor from the run before would still be there, and the check that
        // nothing was written could not hold.
        std::filesystem::remove(game);
        EXPECT_EQ(
            Run("pack " + root + script + " -o " + game + " --runner " + runner + " --strict"), 1)
            << output;
        EXPECT_NE(output.find("nothing was written"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(game)) << script;
    }
    // The clean script passes under --strict, so the refusals above come from the findings and not
    // from the switch itself.
    ASSERT_EQ(Run("pack " + root + "/good.txt -o " + game + " --runner " + runner + " --strict"), 0)
        << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
}

// An editor for browsers is the runner's page with the package in base64
// at the page's one place for it; a page without that place, or with a
// package already, is refused and nothing is written.
TEST_F(PackerTool, PacksIntoTheWebPageAndWarnsOfProgramStarts) {
    Write(root + "/s.txt", "170 Hello\n254 TOOLS\\FIX.EXE <FN>\n172\n");
    const std::string page = root + "/page.html";
    // The marked place stands between two pieces of page, so that the test can see that both are
    // left as they were.
    Write(page, "<p>before</p><script id=p>@HALVANE-PACKAGE@</script><p>after</p>");
    const std::string warning =
        "s.txt:2: warning: 254 starts a program, which an editor in a "
        "browser cannot";
    ASSERT_EQ(Run("pack --web " + root + "/s.txt -o " + root + "/e.html --runner " + page), 0)
        << output;
    EXPECT_NE(output.find(warning), std::string::npos) << output;
    const std::string html = Read(root + "/e.html");
    const std::string head = "<p>before</p><script id=p>", tail = "</script><p>after</p>";
    // These two have to stop the test when they fail: the sizes of head and tail are subtracted
    // next. The page is known to be at least as long as head, 26 characters, before the 21 of tail
    // are taken from its length.
    ASSERT_EQ(html.rfind(head, 0), 0u) << html;
    ASSERT_EQ(html.substr(html.size() - tail.size()), tail) << html;
    const std::string base64 = html.substr(head.size(), html.size() - head.size() - tail.size());
    std::string bytes;
    uint32_t group = 0;
    int bits = 0;
    for (char c : base64) {
        // Padding ends the data. Bits left over in group at that point are filler and are dropped.
        if (c == '=') break;
        const std::string digits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // Line breaks would fail here too: the package has to be one unbroken run of base64
        // digits.
        ASSERT_NE(digits.find(c), std::string::npos) << base64;
        // Each digit adds six bits at the low end. Older bits move out at the top, which is
        // harmless for an unsigned number.
        group = group << 6 | uint32_t(digits.find(c));
        // As soon as eight bits have come together, the oldest eight become a byte. For TW the
        // digits are 19 and 22, so group is 19 * 64 + 22 = 1238 with 12 bits; shifted right by 4
        // that is 77, the letter M, and 4 bits wait for the next digit.
        if ((bits += 6) >= 8) bytes += char(group >> (bits -= 8));
    }
    // The reader works on files, so the decoded bytes are written out. They are a package with no
    // runner in front, which the search must find as well.
    Write(root + "/package", bytes);
    ASSERT_TRUE(FindPackage(root + "/package"));
    ASSERT_TRUE(ReadPackageOptions(root + "/package"));
    EXPECT_EQ(PackageOptionsValue(), 1);
    ASSERT_TRUE(LoadPackage(root + "/package"));
    EXPECT_EQ(GetLine(1), CompileLine("170 Hello"));

    // Without --web the program start is no finding, as the script may be meant for a normal
    // editor.
    EXPECT_EQ(Run("check " + root + "/s.txt"), 0) << output;
    EXPECT_EQ(output.find("web-program"), std::string::npos) << output;
    // It is a warning, so the exit code stays 0 until --strict is added.
    EXPECT_EQ(Run("check --web " + root + "/s.txt"), 0) << output;
    EXPECT_NE(output.find(warning), std::string::npos) << output;
    EXPECT_EQ(Run("check --web --strict " + root + "/s.txt"), 1) << output;

    // The second page is the editor just made: packing replaced its marked place, so it is refused
    // with the same words as a page that never had one. With two places the packer does not choose
    // between them.
    const struct {
        std::string page, why;
    } refused[] = {
        {"<html>no place</html>", "holds no place for a package"},
        {html, "holds no place for a package"},
        {"@HALVANE-PACKAGE@ @HALVANE-PACKAGE@", "more than one place"},
    };
    for (const auto& r : refused) {
        // Overwrites the page that --runner names, so each pass offers a different one under the
        // same path.
        Write(page, r.page);
        // Clears the output path, so that a file found there afterwards can only come from this
        // run.
        std::filesystem::remove(root + "/f.html");
        EXPECT_EQ(Run("pack --web " + root + "/s.txt -o " + root + "/f.html --runner " + page), 1)
            << output;
        EXPECT_NE(output.find(r.why), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(root + "/f.html")) << r.page;
    }
}

// The list command makes the same conversion for list files that pack makes for scripts, as the
// runner reads list files from the disk just as they are.
TEST_F(PackerTool, ListConvertsUtf8ToTheRunnersCharacterSet) {
    Write(root + "/units.txt", "173 Units\n130 1 Jednostki\n150 0 \xC4\x86wiczenia\n");
    ASSERT_EQ(Run("list " + root + "/units.txt -o " + root + "/UNITS.LST"), 0) << output;
    // The letter written as C4 86 in UTF-8 becomes the single byte 8F of code page 852, and the LF
    // ends become CR LF.
    EXPECT_EQ(Read(root + "/UNITS.LST"), "173 Units\r\n130 1 Jednostki\r\n150 0 \x8Fwiczenia\r\n");
    Write(root + "/euro.txt", "173 Units\n150 0 \xE2\x82\xAC\n");
    // One character that the code page lacks fails the whole file, and no partly converted list
    // may be left behind.
    EXPECT_EQ(Run("list " + root + "/euro.txt -o " + root + "/EURO.LST"), 1);
    EXPECT_NE(output.find("line 2: the character"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(root + "/EURO.LST"));
    // Converting a file onto itself is refused with code 2, like packing over an input. The UTF-8
    // bytes still being there shows that the source was not touched.
    EXPECT_EQ(Run("list " + root + "/units.txt -o " + root + "/units.txt"), 2) << output;
    EXPECT_NE(Read(root + "/units.txt").find("\xC4\x86"), std::string::npos);

    // pack tells of an empty last line that the run reaches, as check does.
    Write(root + "/s.txt", "170 a\n");
    ASSERT_EQ(Run("pack " + root + "/s.txt -o " + root + "/game --runner " + runner), 0) << output;
    EXPECT_NE(output.find("empty last line 2"), std::string::npos) << output;
}

// The plain marker must not stand in any program image, or the search would
// find it before the package.
TEST(PackageMarker, PlainMarkerIsInNoBuiltImage) {
    // Asks the program for the marker and does not spell it out, because a literal here would
    // itself put it into this test's own image.
    const auto marker = PackageMarker();
    const std::string plain(marker.begin(), marker.end());
    // The test program links the package reader, so its own image is searched along with the
    // packer's.
    std::vector<std::string> images = {OwnExecutablePath(), HALVANE_PACK_TOOL};
    // The runner and the core library are searched only where the build has made them; the first
    // two images have to be there.
    for (const char* name : {"/halvane", "/libhalvane_core.a"}) {
        const std::string path = std::string(HALVANE_BUILD_DIR) + name;
        if (std::filesystem::exists(path)) images.push_back(path);
    }
    for (const std::string& path : images) {
        std::ifstream in(path, std::ios::binary);
        const std::string image((std::istreambuf_iterator<char>(in)), {});
        // An image that could not be read would be empty and would pass the search without having
        // been looked at.
        ASSERT_FALSE(image.empty()) << path;
        EXPECT_EQ(image.find(plain), std::string::npos) << path;
    }
}

}  // namespace
