/*
 * Tests the selection list itself and the script lines that fill it. The first tests call
 * ResetList, which sets type and title, then AddListItem, and look the items up again. The later
 * ones store script lines and run a header line (130 to 134), which gathers the item lines below
 * it, offers them in a window and puts the chosen value into the temp value of the list's type.
 * Keys are queued before a line runs, and the outcome is read from scriptState and the trace.
 */
#include "lists/selection_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_table.h"
#include "lists/menu_items.h"
#include "platform/heap.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "startup/package_reader.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

std::vector<std::string> TracedKinds(std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

// Appends a line in compiled form, as no source line would compile.
void AppendCompiled(std::string_view compiled) {
    // Takes the line with its 0xFF field endings already in place. The line count is raised by
    // hand after the insert. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(InsertAfterCurrent(compiled));
    lineStore.lineCount += 1;
}

void Append(std::string_view source) {
    std::string pending(source);
    AddScriptLine(pending);
}

}  // namespace

class SelectionListTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        scriptState.selectionList = HeapBlock(kSelectionListBytes);
        ASSERT_NE(CurrentSelectionList(), nullptr);
    }
    // Runs line n as the interpreter does; true when the script goes on.
    static bool RunLine(uint16_t n) {
        // Set before dispatch, because a header reads on from the current line and moves it.
        // TakeField splits off the command number: 150, 0xFF, x, 0xFF leaves x, 0xFF as the
        // arguments.
        scriptState.currentLine = n;
        std::string args = GetLine(n);
        std::string first = TakeField(args);
        return DispatchCommand(ScriptCommands(), ParseCommandNumber(first), args);
    }
    // Five different values, so that a write to the wrong slot shows up.
    static void PresetTempValue() {
        scriptState.tempByte = 11;
        scriptState.tempWord = 22;
        scriptState.tempShortInt = 33;
        scriptState.tempInteger = 44;
        scriptState.tempLongInt = 55;
    }
};

// Titles are cut to 30 characters and texts to 37. An empty text is named after its item number,
// and a value that fails to convert leaves the count as it was.
TEST_F(SelectionListTest, ItemsKeepTheirTypeSlotAndCutOrNameTheirTexts) {
    ResetList(2, "A title of more than thirty characters");
    EXPECT_EQ(ListTitle(), "A title of more than thirty ch");
    const std::string forty(40, 'x');
    ASSERT_TRUE(AddListItem("65535", forty));
    ASSERT_TRUE(AddListItem("7", ""));
    EXPECT_FALSE(AddListItem("x", "bad"));  // a conversion error adds nothing
    EXPECT_EQ(CurrentSelectionList()->count, 2);
    EXPECT_EQ(ItemText(1), std::string(37, 'x'));
    EXPECT_EQ(ItemText(2), "Element nr 2");
    EXPECT_EQ(SlotValue(2, ItemValue(1)), 65535);
    EXPECT_EQ(SlotValue(1, ItemValue(1)), 0);  // only the type's slot is written
}

// Types 1 and 2 widen without sign and 3 to 5 with it, so a byte 255 equals 255 and not -1, while
// a type 3 item of -1 equals -1 and not 255. The item valued 5 comes first so that a match at
// index 2 differs from the fallback. FindItemIndex gives 1 when nothing matches, so only the empty
// text from ItemTextOf tells a miss from a match on item 1.
TEST_F(SelectionListTest, ItemsCompareWidenedByTheirTypeAndTheFirstEqualWins) {
    struct Case {
        int type;
        const char* value;
        int32_t equal, unequal;
    } cases[] = {
        {1, "255", 255, -1},  {2, "65535", 65535, -1},    {3, "-1", -1, 255},
        {4, "-2", -2, 65534}, {5, "-100000", -100000, 0},
    };
    for (const Case& c : cases) {
        ResetList(c.type, "T");
        ASSERT_TRUE(AddListItem("5", "five")) << c.type;
        ASSERT_TRUE(AddListItem(c.value, "first")) << c.type;
        ASSERT_TRUE(AddListItem(c.value, "second")) << c.type;
        EXPECT_EQ(FindItemIndex(c.equal), 2) << c.type;
        EXPECT_EQ(ItemTextOf(c.equal), "first") << c.type;
        EXPECT_EQ(FindItemIndex(c.unequal), 1) << c.type;  // none equal: item 1
        EXPECT_EQ(ItemTextOf(c.unequal), "") << c.type;
    }
}

TEST_F(SelectionListTest, AListStopsAt768Items) {
    ResetList(5, "Long");
    for (int i = 1; i <= 768; ++i)
        ASSERT_TRUE(AddListItem(std::to_string(i), "item"));
    EXPECT_FALSE(AddListItem("769", "item"));
    EXPECT_EQ(CurrentSelectionList()->count, 768);
    EXPECT_EQ(SlotValue(5, ItemValue(768)), 768);
}

// The header succeeds without moving the current line or touching the temp values. In the third
// case the 150 line does not fit a 131 header, so that list is empty too.
TEST_F(SelectionListTest, MenuWithoutItemsShowsNothingAndTheNextLineRuns) {
    struct Case {
        std::vector<std::string_view> lines;
        uint16_t header;
    } cases[] = {
        {{"130 2 Empty", "172"}, 1},
        {{"130 2 Last line"}, 1},
        {{";x", "131 2 Other type", "150 1 Byte item"}, 2},
    };
    for (const Case& c : cases) {
        Clear();
        for (std::string_view line : c.lines)
            Append(line);
        PresetTempValue();
        EXPECT_TRUE(RunLine(c.header)) << c.lines[c.header - 1];
        EXPECT_EQ(scriptState.currentLine, c.header) << c.lines[c.header - 1];
        EXPECT_EQ(scriptState.tempByte, 11);
        EXPECT_EQ(scriptState.tempWord, 22);
        EXPECT_TRUE(TracedKinds("list ").empty()) << c.lines[c.header - 1];
    }
}

TEST_F(SelectionListTest, CommentsAndFailedLinesBetweenItemsGoToTheStatusArea) {
    Load({"130 3 Menu", "150 1 One", ";A note", "", "150 2 Two", "151 9 Word", "172"});
    Events("await list Menu\nkey Down\nkey Enter\n");
    PresetTempValue();
    EXPECT_TRUE(RunLine(1));
    // The word item ended the list: the interpreter runs it next.
    EXPECT_EQ(scriptState.currentLine, 5);
    EXPECT_EQ(TracedKinds("status: "), (std::vector<std::string>{";A note", ""}));
    EXPECT_EQ(TracedKinds("list "), (std::vector<std::string>{"Menu: 2 items"}));
    EXPECT_EQ(TracedKinds("answer: "), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(scriptState.tempByte, 2);
    EXPECT_EQ(scriptState.tempWord, 22);
}

TEST_F(SelectionListTest, ChosenValueGoesIntoTheTempValueOfTheListsType) {
    struct Case {
        const char* header;
        const char* item;
    } cases[] = {
        {"130 1 Bytes", "150 200 B"},    {"131 1 Words", "151 60000 W"},
        {"132 1 Short", "152 -5 S"},     {"133 1 Integers", "153 -3000 I"},
        {"134 1 Long", "154 -100000 L"},
    };
    // Runs along with the cases, which must therefore stay in type order from 130 to 134.
    int type = 1;
    for (const Case& c : cases) {
        Load({c.header, c.item, "172"});
        Events("await list\nkey o\n");
        PresetTempValue();
        EXPECT_TRUE(RunLine(1)) << c.header;
        EXPECT_EQ(scriptState.currentLine, 2) << c.header;
        EXPECT_EQ(scriptState.tempByte, type == 1 ? 200 : 11) << c.header;
        EXPECT_EQ(scriptState.tempWord, type == 2 ? 60000 : 22) << c.header;
        EXPECT_EQ(scriptState.tempShortInt, type == 3 ? -5 : 33) << c.header;
        EXPECT_EQ(scriptState.tempInteger, type == 4 ? -3000 : 44) << c.header;
        EXPECT_EQ(scriptState.tempLongInt, type == 5 ? -100000 : 55) << c.header;
        ++type;
    }
}

// The menu runs twice with both sets of keys queued ahead: Enter takes the first item, End and
// Enter the last.
TEST_F(SelectionListTest, EmptyTitleAndTextsGetTheirDefaults) {
    Load({"130", "150 1", "150 2 " + std::string(40, 'y'), "172"});
    Events(
        "await list Select from list: 2 items\nkey Enter\nawait list Select from list: 2 "
        "items\nkey End\nkey Enter\n");
    EXPECT_TRUE(RunLine(1));
    EXPECT_TRUE(RunLine(1));
    EXPECT_EQ(TracedKinds("answer: "),
              (std::vector<std::string>{"Element nr 1", std::string(37, 'y')}));
}

TEST_F(SelectionListTest, NoMoreThan768ItemsAreOffered) {
    Clear();
    Append("134 0 Many");
    for (int i = 1; i <= 769; ++i)
        Append("154 " + std::to_string(i) + " Item " + std::to_string(i));
    Append("172");
    Events("await list Many: 768 items\nkey End\nkey Enter\n");
    EXPECT_TRUE(RunLine(1));
    EXPECT_EQ(scriptState.tempLongInt, 768);
    // The 769th item line is left to the interpreter, which reports it.
    EXPECT_EQ(scriptState.currentLine, 769);
    EXPECT_TRUE(RunLine(770));
    EXPECT_EQ(TracedKinds("status: "),
              (std::vector<std::string>{"Error in line:770\\x1A not defined list"}));
}

TEST_F(SelectionListTest, ConversionErrorInAMenuItemEndsTheScript) {
    Load({"130 2 Menu", "150 1 Good"});
    // Split after \xff, since B, a and d are all hex digits and would be read into the escape.
    AppendCompiled(
        "150\xffx\xff"
        "Bad\xff");
    Append("172");
    Events("await box Error\nkey Enter\n");
    PresetTempValue();
    EXPECT_FALSE(RunLine(1));
    EXPECT_EQ(TracedKinds("status: "),
              (std::vector<std::string>{"Error in line:3\\x1A conversion error"}));
    EXPECT_EQ(TracedKinds("box Error: "),
              (std::vector<std::string>{"Can't continue the script! Exit to the program."}));
    EXPECT_TRUE(TracedKinds("list ").empty());
    EXPECT_EQ(scriptState.tempByte, 11);
}

TEST_F(SelectionListTest, FieldListsPassCommentsSilentlyAndStayOnTheLineThatEnds) {
    Load({"190 0 1 Editor", "130 0 Kinds", ";quiet", "150 1 One", "200 0 Field"});
    scriptState.currentLine = 2;
    ResetList(1, "Kinds");
    EXPECT_TRUE(CollectScriptItems(1, true));
    EXPECT_EQ(scriptState.currentLine, 5);
    EXPECT_EQ(CurrentSelectionList()->count, 1);
    EXPECT_TRUE(TracedKinds("status: ").empty());

    Load({"130 0 Kinds", "150 1 One"});
    AppendCompiled(
        "150\xff\xff"
        "Empty value\xff");
    Events("await box Error\nkey Enter\n");
    // Collecting starts below the current line, so this must point at the header, and the list
    // must be reset to the same type first.
    scriptState.currentLine = 1;
    ResetList(1, "Kinds");
    EXPECT_FALSE(CollectScriptItems(1, true));
    EXPECT_EQ(TracedKinds("box Error: "),
              (std::vector<std::string>{"Conversion error in line: 3"}));
    EXPECT_TRUE(TracedKinds("status: ").empty());
}
