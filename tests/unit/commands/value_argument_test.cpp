// The value argument of the find, write, compare and fill commands: one
// decoder, and each command's own code and report for its outcomes.
#include "commands/value_argument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "temp_value_marks.h"
#include "workfile/working_file.h"
#include "working_file_fixture.h"

namespace {

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // 36 characters

bool StartAtSeven(int, int32_t& start) {
    start = 7;
    return true;
}
bool StartFails(int, int32_t&) {
    return false;
}

constexpr ArgumentRules kAll = {"test", true, true, std::string::npos, nullptr};
constexpr ArgumentRules kNoTemp = {"test", false, true, std::string::npos, nullptr};
constexpr ArgumentRules kLiteralOnly = {"", false, false, 0, nullptr};
constexpr ArgumentRules kFromSeven = {"test", true, true, std::string::npos, StartAtSeven};
constexpr ArgumentRules kNoStart = {"test", true, true, std::string::npos, StartFails};
constexpr ArgumentRules kShortPrompt = {"test", true, true, 10, nullptr};

// The input dialogs' lines of the trace.
std::vector<std::string> InputLines() {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind("input ", 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

class ValueArgumentTest : public ScriptTest {};

TEST_F(ValueArgumentTest, EachFormGivesItsValueOrOneCode) {
    const int kText = 6;
    const std::string ask = "<?>\xff";
    struct Case {
        const char* what;
        const ArgumentRules* rules;
        int type;
        std::string args;
        std::string events;  // after the first dialog is up
        ArgumentCode code;
        int32_t number;
        std::string text;
        std::vector<std::string> inputs;  // the dialogs shown
    } cases[] = {
        {"a literal, cut to its type", &kAll, 1, "300\xff", "", ArgumentCode::Given, 44, "", {}},
        {"a literal with blanks", &kAll, 4, " -7 \xff", "", ArgumentCode::Given, -7, "", {}},
        {"a literal text, whole and with its blanks",
         &kAll,
         kText,
         " " + kLetters + " \xff",
         "",
         ArgumentCode::Given,
         0,
         " " + kLetters + " ",
         {}},
        {"an empty number", &kAll, 2, "   \xff", "", ArgumentCode::Missing, 0, "", {}},
        {"an empty text", &kAll, kText, "\xff", "", ArgumentCode::Missing, 0, "", {}},
        {"an unscannable literal", &kAll, 5, "many\xff", "", ArgumentCode::Unscannable, 0, "", {}},
        {"a literal too large",
         &kAll,
         5,
         "2147483648\xff",
         "",
         ArgumentCode::Unscannable,
         0,
         "",
         {}},
        {"the marker in small letters",
         &kAll,
         1,
         "<temp>\xff",
         "",
         ArgumentCode::Unscannable,
         0,
         "",
         {}},
        {"<TEMP>", &kAll, 2, " <TEMP> \xff", "", ArgumentCode::Given, 0xA5A5, "", {}},
        {"<TEMP> of the text",
         &kAll,
         kText,
         "<TEMP>\xff",
         "",
         ArgumentCode::Given,
         0,
         "marked",
         {}},
        {"<TEMP> where it is no marker",
         &kNoTemp,
         3,
         "<TEMP>\xff",
         "",
         ArgumentCode::Unscannable,
         0,
         "",
         {}},
        {"<TEMP> as a text where it is no marker",
         &kNoTemp,
         kText,
         "<TEMP>\xff",
         "",
         ArgumentCode::Given,
         0,
         "<TEMP>",
         {}},
        {"<?> where nothing is asked",
         &kLiteralOnly,
         5,
         ask + "1\xff",
         "",
         ArgumentCode::Unscannable,
         0,
         "",
         {}},
        {"<?> answered",
         &kAll,
         1,
         ask + "1\xff"
               "5\xff"
               "Pick\xff",
         "type 3\nwait 10\nkey Enter",
         ArgumentCode::Given,
         3,
         "",
         {"input Pick [1..5]: "}},
        {"<?> answered at a bound",
         &kAll,
         3,
         ask + "-5\xff"
               "5\xff"
               "\xff",
         "type -5\nwait 10\nkey Enter",
         ArgumentCode::Given,
         -5,
         "",
         {"input Give in short integer to test [-5..5]: "}},
        {"<?> out of the bounds, then again",
         &kAll,
         1,
         ask + "1\xff"
               "5\xff"
               "Pick\xff",
         "type 6\nwait 10\nkey Enter\nawait box Question\nkey y\n"
         "await input\ntype 2\nwait 10\nkey Enter",
         ArgumentCode::Given,
         2,
         "",
         {"input Pick [1..5]: ", "input Pick [1..5]: "}},
        {"<?> out of the bounds, given up",
         &kAll,
         1,
         ask + "1\xff"
               "5\xff"
               "Pick\xff",
         "type 6\nwait 10\nkey Enter\nawait box Question\nkey n",
         ArgumentCode::Cancelled,
         0,
         "",
         {"input Pick [1..5]: "}},
        {"<?> no number, given up",
         &kAll,
         1,
         ask + "1\xff"
               "5\xff"
               "Pick\xff",
         "type x\nwait 10\nkey Enter\nawait box Question\nkey n",
         ArgumentCode::Cancelled,
         0,
         "",
         {"input Pick [1..5]: "}},
        {"<?> cancelled",
         &kAll,
         1,
         ask + "1\xff"
               "5\xff"
               "Pick\xff",
         "key Esc\nawait box Question\nkey y",
         ArgumentCode::Cancelled,
         0,
         "",
         {"input Pick [1..5]: "}},
        {"<?> with a bound that is no number",
         &kAll,
         1,
         ask + "x\xff"
               "5\xff"
               "Pick\xff",
         "",
         ArgumentCode::Unscannable,
         0,
         "",
         {}},
        {"<?> starting from a number",
         &kFromSeven,
         1,
         ask + "1\xff"
               "9\xff"
               "Pick\xff",
         "key Enter",
         ArgumentCode::Given,
         7,
         "",
         {"input Pick [1..9]: 7"}},
        {"<?> whose start cannot be had",
         &kNoStart,
         1,
         ask + "1\xff"
               "9\xff"
               "Pick\xff",
         "",
         ArgumentCode::NoStart,
         0,
         "",
         {}},
        {"<?> with its prompt cut",
         &kShortPrompt,
         1,
         ask + "1\xff"
               "9\xff"
               "Pick\xff",
         "type 1\nwait 10\nkey Enter",
         ArgumentCode::Given,
         1,
         "",
         {"input Pick [1..9: "}},
        {"<?> of the text, cut to 30",
         &kAll,
         kText,
         ask + "Name\xff",
         "type " + kLetters + "\nwait 10\nkey Enter",
         ArgumentCode::Given,
         0,
         kLetters.substr(0, 30),
         {"input Name [Max. 30 chars]: "}},
        {"<?> of the text, cancelled",
         &kAll,
         kText,
         ask + "\xff",
         "key Esc\nawait box Question\nkey y",
         ArgumentCode::Cancelled,
         0,
         "",
         {"input Type string to test [Max. 30 chars]: "}},
    };
    for (const Case& c : cases) {
        traced().clear();
        MarkTempValue();
        Events(c.events.empty() ? "" : "await input\n" + c.events + "\n");
        std::string args = c.args;
        ArgumentValue value;
        EXPECT_EQ(TakeValueArgument(c.type, args, *c.rules, value), c.code) << c.what;
        if (c.code == ArgumentCode::Given) {
            EXPECT_EQ(value.number, c.number) << c.what;
            EXPECT_EQ(value.text, c.text) << c.what;
        }
        EXPECT_EQ(InputLines(), c.inputs) << c.what;
        EXPECT_TRUE(HeadlessEventsDone()) << c.what;
        EXPECT_EQ(scriptState.tempByte, 0xA5) << c.what << ": the TempValue is not set";
    }
}

// Every command reports the argument's outcome with its own words.
class ArgumentReportTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter();
        MakeFile("GAME.DAT", std::string(8, '\x01'));
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
    }
    void TearDown() override {
        ScriptTest::TearDown();
        Leave();
    }
};

TEST_F(ArgumentReportTest, FindWriteAndCompareNameEachOutcomeTheirWay) {
    const std::string cancel = "await input\nkey Esc\nawait box Question\nkey y\n";
    struct Case {
        std::string line;
        std::string events;
        const char* report;
    } cases[] = {
        {"30", "", "need value to find"},       {"90", "", "need value to write"},
        {"110", "", "need value to compare"},   {"31 many", "", "conversion error"},
        {"91 many", "", "conversion error"},    {"111 many", "", "conversion error"},
        {"32 <?> Pick", cancel, "user break"},  {"92 <?> Pick", cancel, "user break"},
        {"112 <?> Pick", cancel, "user break"}, {"35 <?>", cancel, "user break"},
        {"95 <?>", cancel, "user break"},       {"115 <?>", cancel, "user break"},
    };
    for (const Case& c : cases) {
        SeekTo(0);
        traced().clear();
        Events(c.events + "await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine(c.line)) << c.line;
        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{"Error in line:1\\x1A " + std::string(c.report)})
            << c.line;
        EXPECT_EQ(Position(), 0u) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), std::string(8, '\x01')) << c.line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
    }
}
