#include "language/line_compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "values/number_scan.h"

namespace {

// "|" in the expected texts stands for the field separator 0xFF.
std::string Bars(std::string text) {
    // Every bar is replaced, so an expected text cannot hold a real one.
    for (char& c : text) {
        if (c == '|') c = char(0xFF);
    }
    return text;
}

struct Case {
    const char* source;
    const char* compiled;
};

// A failed row prints its source and the rows after it still run.
void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(CompileLine(c.source), Bars(c.compiled)) << "source: [" << c.source << "]";
    }
}

// Hex values come out in decimal, so $02BB gives 51|$02BB only where the field is text, while $0C
// gives 12. The command number is kept in a byte: 300 becomes 300 - 256 = 44.
TEST(LineCompiler, ExamplesOfTheLanguage) {
    ExpectAll({
        {"51 $02BB", "51|$02BB|"},
        {"130 4 Menu", "130|4|Menu|"},
        {"130 Menu", "130||Menu|"},
        {"150 1 First choice", "150|1|First choice|"},
        {"150 x", "Error|150 x"},
        {"172", "172|"},
        {"170   Some text   ", "170|Some text"},
        {"253 1", "253|1|"},
        {"120", "Error|Not defined label"},
        {"120 Target extra words", "120|Target|"},
        {"31 <?> 10 20 Enter a value", "31|<?>|10|20|Enter a value|"},
        {"30 <?> Value", "30|<?>|0|255|Value|"},
        {"33 <?> 5 Value", "33|<?>|5|32767|Value|"},
        {"11 <?>", "Error|11 <?>"},
        {"10 <?> File name", "10|<?>|File name|"},
        {"190 150 89", "190|150|89|Not Subject|"},
        {"200 $0C $00 $09 Level", "200|12|0|9|Level|"},
        {"201 $10 Count", "201|16|0|65535|Count|"},
        {"200 $0C", "200|12|0|255|No Name Element|"},
        {"220 $01 $00 $58 Kinds Kind of item", "220|1|0|88|Kinds|Kind of item|"},
        {"222 $05 $00 $07", "202|5|0|7|No Name Element|"},
        {"240 16 $FF", "240|16|255|"},
        {"", "Error|"},
        {"    ", "Error|    "},
        {"x 12 name", "12|name|"},
        {"300", "44||"},
    });
}

// Values wrap to the width of their command: 70000 as a word is 70000 - 65536 = 4464, and
// $FFFFFFFF as a signed long is -1.
TEST(LineCompiler, EveryRowOfTheCommandTable) {
    ExpectAll({
        {";note ; 12", "Comment|;note ; 12"},
        {"13  a <?> b ", "13|a <?> b"},
        {"071", "71|"},
        {"255 [Game]", "255|[Game]"},
        {"178", "178|"},
        {"12  new.dat ", "12|new.dat|"},
        {"116 42", "116|42|"},
        {"75 $10 Name", "75|16|Name|"},
        {"75 Name", "Error|75 Name"},
        {"153 -3 Minus three", "153|-3|Minus three|"},
        {"154 $FFFFFFFF all", "154|-1|all|"},
        {"151 70000 cut", "151|4464|cut|"},
        {"155  list.lst   Weapons  more", "155|list.lst|Weapons|"},
        {"254  prog.exe  -a <TB> ", "254|prog.exe|-a <TB>|"},
        {"254", "254|||"},
        {"175 -5 rest", "175|-5|"},
        {"205 x", "Error|205 x"},
        {"173  Begin here", "173|Begin|"},
        {"177 Sub", "177|Sub|"},
        {"190 1", "Error|190 1"},
        {"190 2 3  Title ", "190|2|3|Title|"},
        {"243 2 -1 rest", "243|2|-1|"},
        {"244 2", "Error|244 2"},
        {"1", "Error|1"},
        {"99 <?>", "Error|99 <?>"},
        {"0", "Error|0"},
        {";", "Comment|;"},
    });
}

// Bounds left out after the marker come from the command's range: "92 <?> 1 x" gets 127 as its
// upper bound. Text before the marker is dropped for command 45, but for 170 the marker is
// ordinary text.
TEST(LineCompiler, AskMarkerRules) {
    ExpectAll({
        {"45 x <?>  Where ", "45|<?>|Where|"},
        {"112 <?> -5 $7F Shorts", "112|<?>|-5|127|Shorts|"},
        {"114 <?>", "114|<?>|-2147483648|2147483647||"},
        {"92 <?> 1 x", "92|<?>|1|127|x|"},
        {"116 <?> -1 2 Points", "116|<?>|-1|2|Points|"},
        {"75 <?> 3", "Error|75 <?> 3"},
        {"200 1 <?>", "Error|200 1 <?>"},
        {"170 Ask <?> here", "170|Ask <?> here"},
    });
}

// A line with 221 or 222 and no name is compiled as 201 or 202, twenty lower, while 224 with a
// name keeps its number.
TEST(LineCompiler, FieldLines) {
    ExpectAll({
        {"204 4 -10 10 Life", "204|4|-10|10|Life|"},
        {"203 4 -10", "203|4|-10|32767|No Name Element|"},
        {"202 1 Add", "202|1|-128|127|Add|"},  // Add fails as a number
        {"200 x", "Error|200 x"},
        {"224 8 Kinds", "224|8|-2147483648|2147483647|Kinds|No Name Element|"},
        {"221 0 1 2   ", "201|0|1|2|No Name Element|"},
    });
}

// The forms of the extensions: each was an error line, or a line that
// always failed when it ran, before it had a meaning.
TEST(LineCompiler, ExtensionForms) {
    ExpectAll({
        {"51 <TEMP>", "51|<TEMP>|"},
        {"53  <TEMP> ", "53|<TEMP>|"},
        {"190 16 <TEMP> Directory", "190|16|<TEMP>|Directory|"},
        {"190 10   <TEMP/SIZE>", "190|10|<TEMP/SIZE>|Not Subject|"},
        {"190 16 <TEMP>x", "Error|190 16 <TEMP>x"},
        {"190 16 <TEMPO> T", "Error|190 16 <TEMPO> T"},
        {"190 <TEMP> 16 T", "Error|190 <TEMP> 16 T"},
        {"190 16 <TEMP> Who <?>", "Error|190 16 <TEMP> Who <?>"},
        {"96 8 THINGS", "96|8|THINGS|"},
        {"96 8  <TEMP> ", "96|8|<TEMP>|"},
        {"96 8 <?> New name", "96|8|<?>|New name|"},
        {"96 $08 x <?>  y ", "96|8|<?>|y|"},
        {"96 300 cut", "96|44|cut|"},
        {"96 8", "96|8||"},
        {"96 name", "Error|96 name"},
        {"206 $08 8", "206|8|8|"},
        {"206 8", "Error|206 8"},
        {"206 8 eight", "Error|206 8 eight"},
    });
}

TEST(LineCompiler, ResultsAreCutAndTheFlagIsLeftClear) {
    // The whole result would be 304 characters, four for the number and separator, so the limit of
    // 255 counts them too.
    const std::string longText = "170 " + std::string(300, 'a');
    EXPECT_EQ(CompileLine(longText).size(), 255u);
    EXPECT_EQ(CompileLine(";" + std::string(300, 'b')).size(), 255u);
    std::string bad = "x";
    // The good line below must still compile, so an old flag may not be taken for a failure of its
    // own.
    ParseByte(bad);  // a flag left set by someone else
    EXPECT_EQ(CompileLine("75 3 ok"), Bars("75|3|ok|"));
    EXPECT_EQ(CompileLine("75 x"), Bars("Error|75 x"));
    // The failed "75 x" must not leave its own conversion error behind either.
    EXPECT_FALSE(TakeConversionError());
}

// The command number is judged before the marker: "99 <?>" is an unknown command, whereas 11 is
// known but does not take the marker.
TEST(LineCompiler, TellsWhyALineFails) {
    struct FaultCase {
        const char* source;
        CompileFault fault;
    } cases[] = {
        {"", CompileFault::NoCommandNumber},  {"abc", CompileFault::NoCommandNumber},
        {"99", CompileFault::UnknownCommand}, {"99 <?>", CompileFault::UnknownCommand},
        {"150 x", CompileFault::BadNumber},   {"11 <?>", CompileFault::AskMarkerNotTaken},
        {"174", CompileFault::NoLabel},       {"170 x", CompileFault::None},
        {";x", CompileFault::None},
    };
    for (const FaultCase& c : cases) {
        CompileFault fault = CompileFault::None;
        CompileLine(c.source, fault);
        EXPECT_EQ(fault, c.fault) << c.source;
    }
}

}  // namespace
