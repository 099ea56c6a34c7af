/*
 * Tests reading a selection list from a text file, both through LoadListFile directly and through
 * script command 155. The tests write list files into a scratch directory, queue the keys that an
 * error box or list window will wait for, then start the load. Results are read from the returned
 * type (0 when no list came of it), from the list behind CurrentSelectionList, and from the trace
 * of boxes and answers. The start directory, the list block and the temp values are shared through
 * scriptState, so they must be set before a load or command runs.
 */
#include "lists/list_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.h"
#include "dos/dos_path.h"
#include "dos_fixture.h"
#include "lists/selection_list.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "ui/pointer.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

// Gives the rest of each traced line that starts with the prefix, in trace order. The search is
// held to position 0, so a prefix further inside a line does not count.
std::vector<std::string> Traced(std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

// The fields of a compiled command 155 line.
std::string Fields(std::string_view name, std::string_view label) {
    // The last field is closed by 0xFF too: L.LST and Ranks give L.LST, 0xFF, Ranks, 0xFF.
    return std::string(name) + "\xff" + std::string(label) + "\xff";
}

// Lines joined with CR LF, as list files are written.
std::string Crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

std::vector<std::string> ItemTexts() {
    std::vector<std::string> texts;
    for (int i = 1; i <= CurrentSelectionList()->count; ++i)
        texts.push_back(ItemText(i));
    return texts;
}

// 173 starts a labelled section, 130 is the header with count and title, and each 150 holds a
// value and a text. UnitNames has to stop at the 173 of Ranks, giving three items, not five.
const std::string kTwoLists = Crlf({
    "; lists for the unit editor",
    "173 UnitNames",
    "130 3 Unit names",
    "150 $00 Scout",
    "150 $01 Guard",
    "150 $02 Heavy guard",
    "173 Ranks",
    "130 2 Ranks",
    "150 0 Recruit",
    "150 1 Veteran",
});

}  // namespace

class ListFileTest : public ScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter("lists");
        // Taken after Enter, so that relative list names resolve inside the scratch directory.
        scriptState.startDirectory = DosCurrentDirectory();
        scriptState.selectionList = HeapBlock(kSelectionListBytes);
        ASSERT_NE(CurrentSelectionList(), nullptr);
    }
    void TearDown() override {
        ScriptTest::TearDown();
        Leave();
    }
    // Loads a list, answering an error box if one comes; the box texts.
    std::vector<std::string> LoadFrom(std::string_view fields, int& type) {
        // Emptied first, so that only the boxes of this load are returned. The Enter is queued
        // before the call because a box must be answered while LoadListFile is still running.
        traced().clear();
        Events("await box Error\nkey Enter\n");
        type = LoadListFile(fields);
        return Traced("box Error: ");
    }
};

// Labels match in any case, and the header fixes the type: 130 to 134 give 1 to 5, with items 150
// to 154 to match. The word after the header's command is passed over as the count, so "130 Unit
// names" is titled "names". A list ends at the next label, at an item of another type or at the
// end of the file. An overlong line stays one item: its text is cut to 37 characters and the "154
// 9" inside it adds nothing.
TEST_F(ListFileTest, ListsAreFoundByTheirLabelAndReadUpToTheNextLine) {
    struct Case {
        const char* what;
        std::string content;
        const char* label;
        int type;
        const char* title;
        std::vector<std::string> texts;
    } cases[] = {
        {"first list", kTwoLists, "unitnames", 1, "Unit names", {"Scout", "Guard", "Heavy guard"}},
        {"second list", kTwoLists, "RANKS", 1, "Ranks", {"Recruit", "Veteran"}},
        {"mixed case, more words on the label line",
         Crlf({"173 uNiTnAmEs of the first game", "131 1 Words", "151 70000 Big"}),
         "UnitNames",
         2,
         "Words",
         {"Big"}},
        {"blanks and comments between",
         Crlf({"", "173 L", ";c", "", "132 9 Signed", "", "152 -5 Minus", ";x", "152 +7 Plus"}),
         "l",
         3,
         "Signed",
         {"Minus", "Plus"}},
        {"header without a count",
         Crlf({"173 L", "130 Unit names", "150 1 a"}),
         "L",
         1,
         "names",
         {"a"}},
        {"empty title and texts, long text, long line",
         Crlf({"173 L", "134", "154 $FFFFFFFF", "154 2 " + std::string(40, 't'),
               "154 3 " + std::string(300, 'u') + "154 9 not a line", "154 4 after"}),
         "L",
         5,
         "Select from list",
         {"Element nr 1", std::string(37, 't'), std::string(37, 'u'), "after"}},
        {"ends at another item type",
         Crlf({"173 L", "133 0 I", "153 -300 a", "150 1 b"}),
         "L",
         4,
         "I",
         {"a"}},
        {"ends at a label, no line ending at the end",
         "173 L\r\n130 0 T\r\n150 1 a\n173 M\n150 2 b",
         "L",
         1,
         "T",
         {"a"}},
        {"a lone line feed ends a line too",
         "173 L\n130 0 T\n150 1 a\n150 2 b",
         "L",
         1,
         "T",
         {"a", "b"}},
        {"header and no items", Crlf({"173 L", "130 0 Empty", "173 M"}), "L", 1, "Empty", {}},
    };
    for (const Case& c : cases) {
        MakeFile("l.lst", c.content);
        int type = 0;
        EXPECT_TRUE(LoadFrom(Fields("L.LST", c.label), type).empty()) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        EXPECT_EQ(ListTitle(), c.title) << c.what;
        EXPECT_EQ(ItemTexts(), c.texts) << c.what;
        EXPECT_EQ(CurrentSelectionList()->currentItem, 1) << c.what;
        EXPECT_EQ(CurrentSelectionList()->viewRow, 1) << c.what;
    }
    // Long values are signed 32-bit: $FFFFFFFF has all bits set and reads as -1, and -2147483648
    // is the lowest value that still converts.
    MakeFile("l.lst", Crlf({"173 L", "134 0 T", "154 $FFFFFFFF a", "154 -2147483648 b"}));
    int type = 0;
    LoadFrom(Fields("L.LST", "L"), type);
    EXPECT_EQ(SlotValue(5, ItemValue(1)), -1);
    EXPECT_EQ(SlotValue(5, ItemValue(2)), INT32_MIN);
}

TEST_F(ListFileTest, FailuresShowTheirMessageWithTheNameAsWrittenAndTheLine) {
    struct Case {
        const char* what;
        std::string content;
        const char* label;
        const char* message;
    } cases[] = {
        {"label missing", kTwoLists, "Nope", "Label: NOPE not found in the file: lists\\l.lst"},
        {"a label is found by its first word only", Crlf({"173 Unit Names", "130 0 T"}), "Names",
         "Label: NAMES not found in the file: lists\\l.lst"},
        {"no header after the label", Crlf({"173 L", ";c", "", "150 1 x"}), "L",
         "Can't create data in the file: lists\\l.lst in line: 4"},
        {"a line of blanks is command 0", Crlf({"173 L", "   ", "130 0 T"}), "L",
         "Can't create data in the file: lists\\l.lst in line: 2"},
        {"rest of a word value", Crlf({"173 L", "", "131 0 W", "151 1 a", "151 $1G bad"}), "L",
         "Conversion error in the file: lists\\l.lst in line: 5"},
        {"text glued to a value", Crlf({"173 L", "130 0 B", "150 5x bad"}), "L",
         "Conversion error in the file: lists\\l.lst in line: 3"},
        {"value missing", Crlf({"173 L", "130 0 B", "150"}), "L",
         "Conversion error in the file: lists\\l.lst in line: 3"},
        {"sign in an unsigned list", Crlf({"173 L", "131 0 W", "151 - a"}), "L",
         "Conversion error in the file: lists\\l.lst in line: 3"},
        {"too big for a long", Crlf({"173 L", "134 0 L", "154 2147483648 a"}), "L",
         "Conversion error in the file: lists\\l.lst in line: 3"},
    };
    for (const Case& c : cases) {
        MakeFile("LISTS/L.LST", c.content);
        // 9 is no list type, so the 0 expected below must come from the load.
        int type = 9;
        EXPECT_EQ(LoadFrom(Fields("lists\\l.lst", c.label), type),
                  std::vector<std::string>{c.message})
            << c.what;
        EXPECT_EQ(type, 0) << c.what;
    }

    int type = 9;
    EXPECT_EQ(LoadFrom(Fields("MISSING.LST", "L"), type),
              std::vector<std::string>{"Can't open the data file: MISSING.LST"});
    EXPECT_EQ(type, 0);
    // A file inside DIR.LST makes that name a directory, which gives the same message as a missing
    // file.
    MakeFile("DIR.LST/inner", "");
    EXPECT_EQ(LoadFrom(Fields("dir.lst", "L"), type),
              std::vector<std::string>{"Can't open the data file: dir.lst"});
}

// When only blanks and comments follow the label, the load fails without a box, unlike a wrong
// command in that place.
TEST_F(ListFileTest, AFileThatEndsAfterTheLabelGivesNoListAndNoMessage) {
    for (const std::string& content : {Crlf({"173 L"}), Crlf({"173 L", "", ";only a note"})}) {
        MakeFile("l.lst", content);
        // An old list with a type and an item shows that the load clears what was there.
        ResetList(2, "Old");
        ASSERT_TRUE(AddListItem("1", "old"));
        int type = 9;
        EXPECT_TRUE(LoadFrom(Fields("L.LST", "L"), type).empty());
        EXPECT_EQ(type, 0);
        EXPECT_EQ(CurrentSelectionList()->itemType, 0);
        EXPECT_EQ(CurrentSelectionList()->count, 0);
    }
}

// Reading stops once 768 items are in. Items 769 and 770 are dropped without a message, and the
// last line, whose value x cannot convert, raises no error box.
TEST_F(ListFileTest, AListHoldsAtMost768Items) {
    std::string content = Crlf({"173 Many", "134 0 Many"});
    for (int i = 1; i <= 770; ++i)
        content += "154 " + std::to_string(i) + " i" + std::to_string(i) + "\r\n";
    MakeFile("many.lst", content + Crlf({"154 x not read"}));
    int type = 0;
    EXPECT_TRUE(LoadFrom(Fields("MANY.LST", "many"), type).empty());
    EXPECT_EQ(type, 5);
    ASSERT_EQ(CurrentSelectionList()->count, 768);
    EXPECT_EQ(ItemText(768), "i768");
    EXPECT_EQ(SlotValue(5, ItemValue(768)), 768);
}

TEST_F(ListFileTest, RelativeNamesStartFromTheScriptsStartDirectory) {
    MakeFile("start/LISTS/UNITS.LST", Crlf({"173 L", "130 0 T", "150 1 start"}));
    MakeFile("UP.LST", Crlf({"173 L", "130 0 T", "150 1 up"}));
    MakeFile("elsewhere/UNITS.LST", Crlf({"173 L", "130 0 T", "150 1 current"}));
    MakeFile("elsewhere/LISTS/UNITS.LST", Crlf({"173 L", "130 0 T", "150 1 current"}));
    // The start directory is recorded before the current one moves on to elsewhere.
    // LISTS/UNITS.LST exists under both with different texts, so the loaded item tells which
    // directory was searched.
    ASSERT_TRUE(DosChangeDirectory(root + "/start"));
    scriptState.startDirectory = DosCurrentDirectory();
    // The working file may have been chosen in another directory since.
    ASSERT_TRUE(DosChangeDirectory(root + "/elsewhere"));
    // Cutting its first two characters, the drive letter and colon, leaves a path from the root of
    // the drive.
    const std::string rootDos = HostToDosPath(root);
    struct Case {
        std::string name;
        const char* text;
    } cases[] = {
        {"lists\\units.lst", "start"},
        {"LISTS/UNITS.LST", "start"},
        {"..\\up.lst", "up"},
        {rootDos.substr(2) + "\\up.lst", "up"},  // from the root of the drive
        {rootDos + "\\up.lst", "up"},
        {"C:units.lst", "current"},  // the drive's current directory
        {root + "/up.lst", "up"},    // a host path as it is
    };
    for (const Case& c : cases) {
        int type = 0;
        EXPECT_TRUE(LoadFrom(Fields(c.name, "L"), type).empty()) << c.name;
        EXPECT_EQ(type, 1) << c.name;
        EXPECT_EQ(ItemTexts(), std::vector<std::string>{c.text}) << c.name;
    }
}

TEST_F(ListFileTest, ThePointerIsTheHourglassWhileTheFileIsRead) {
    MakeFile("l.lst", kTwoLists);
    // Hidden and a hand beforehand, so the visible hourglass must come from the load. It is still
    // the loaded shape after LoadListFile returns.
    HidePointer();
    SetPointerShape(PointerHand);
    EXPECT_EQ(LoadListFile(Fields("L.LST", "Ranks")), 1);
    EXPECT_TRUE(PointerVisible());
    EXPECT_EQ(PointerShapeLoaded(), PointerWait);
}

TEST_F(ListFileTest, CommandPutsTheChoiceIntoTheTempValueOfTheListsType) {
    MakeFile("lists/units.lst",
             kTwoLists + Crlf({"173 Words", "131 0 Words", "151 1000 k", "151 $FFFF max"}));
    Load({"155 LISTS\\UNITS.LST words", "172"});
    // Different values show which slot the command writes. The header 131 makes a word list, so
    // only tempWord may change, to the 65535 of the last item.
    scriptState.tempByte = 11;
    scriptState.tempWord = 22;
    scriptState.tempLongInt = 55;
    scriptState.currentLine = 1;
    std::string args = GetLine(1);
    const uint8_t command = ParseCommandNumber(args);
    args.erase(0, 1);
    traced().clear();
    Events("await list Words: 2 items\nkey End\nkey Enter\n");
    EXPECT_TRUE(DispatchCommand(ScriptCommands(), command, args));
    EXPECT_EQ(Traced("answer: "), std::vector<std::string>{"max"});
    EXPECT_EQ(scriptState.tempWord, 65535);
    EXPECT_EQ(scriptState.tempByte, 11);
    EXPECT_EQ(scriptState.tempLongInt, 55);
}

// A list without items ends the script just as a failed load does, but with no box. tempByte is
// the slot a 130 list would fill, so it must keep its 11.
TEST_F(ListFileTest, CommandEndsTheScriptOnAFailureOrAnEmptyList) {
    MakeFile("l.lst", Crlf({"173 Empty", "130 0 Nothing", "173 Other"}));
    struct Case {
        // The literals are split after \xff because a hex escape runs on over following hex digits
        // and would swallow the E of Empty or the A of Absent.
        const char* fields;
        std::vector<std::string> boxes;
    } cases[] = {
        {"L.LST\xff"
         "Empty\xff",
         {}},
        {"L.LST\xff"
         "Absent\xff",
         {"Label: ABSENT not found in the file: L.LST"}},
        {"NONE.LST\xff"
         "Empty\xff",
         {"Can't open the data file: NONE.LST"}},
    };
    for (const Case& c : cases) {
        traced().clear();
        scriptState.tempByte = 11;
        Events("await box Error\nkey Enter\n");
        std::string args = c.fields;
        scriptState.currentLine = 1;
        EXPECT_FALSE(DispatchCommand(ScriptCommands(), 155, args)) << c.fields;
        EXPECT_EQ(Traced("box Error: "), c.boxes) << c.fields;
        EXPECT_TRUE(Traced("list ").empty()) << c.fields;
        EXPECT_TRUE(Traced("status: ").empty()) << c.fields;
        EXPECT_EQ(scriptState.tempByte, 11) << c.fields;
    }
}
