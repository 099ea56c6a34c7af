// The value argument of the find, write, compare and fill commands: one
// decoder, and each command's own code and report for its outcomes.
#include "commands/value_argument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dos_fixture.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "shot_reader.h"
#include "temp_value_marks.h"
#include "ui/screen.h"
#include "values/number_scan.h"
#include "workfile/working_file.h"
#include "working_file_fixture.h"

namespace {

// Longer than the 30 characters that the text dialog takes, so the cut shows: substr(0, 30) is the
// 26 letters and "0123". As a literal the same text must come through whole.
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // 36 characters

// A start callback that succeeds whatever the type. The 7 lies within the bounds 1 to 9 that it is
// asked with, so Enter alone must give 7.
bool StartAtSeven(int, int32_t& start) {
    start = 7;
    return true;
}
// A start callback that fails and leaves start unwritten. The outcome must then be NoStart, with
// no dialog shown.
bool StartFails(int, int32_t&) {
    return false;
}

// In order, as the cases below exercise them: the word put into the default prompts, whether
// "<TEMP>" is a marker, whether "<?>" is one, the longest prompt, and the callback for the start
// value, where nullptr leaves the dialog empty.
constexpr ArgumentRules kAll = {"test", true, true, std::string::npos, nullptr};
constexpr ArgumentRules kNoTemp = {"test", false, true, std::string::npos, nullptr};
// With both markers off, "<?>" is scanned like any other literal, so a numeric type fails on it
// instead of opening a dialog.
constexpr ArgumentRules kLiteralOnly = {"", false, false, 0, nullptr};
constexpr ArgumentRules kFromSeven = {"test", true, true, std::string::npos, StartAtSeven};
constexpr ArgumentRules kNoStart = {"test", true, true, std::string::npos, StartFails};
// "Pick [1..9]" has 11 characters, so a limit of 10 drops the bracket; the ": " is added after the
// cut and the trace shows "Pick [1..9: ".
constexpr ArgumentRules kShortPrompt = {"test", true, true, 10, nullptr};

// The argument type that yields text; the types 1 to 5 used below yield numbers.
constexpr int kText = 6;

// "<?>" and the fields behind it, as the line compiler writes them.
std::string Asked(std::initializer_list<std::string_view> fields) {
    // Every field, the marker included, ends with its own \xff, so an empty field still keeps its
    // place: {"1", "5", "Pick"} becomes "<?>", "1", "5", "Pick", each followed by \xff.
    std::string args = "<?>\xff";
    for (std::string_view field : fields)
        args += std::string(field) + "\xff";
    return args;
}

// Types an answer into the dialog and takes it.
std::string Typed(const std::string& answer) {
    // There is no newline at the end, so a caller that adds further events must put one in
    // between.
    return "type " + answer + "\nwait 10\nkey Enter";
}
// Esc alone does not end the question: a box asks first, and only y gives up. The opposite key
// counts in kRefuseAgain, where the box follows a refused answer and n declines another try.
const std::string kCancel = "key Esc\nawait box Question\nkey y";
const std::string kRefuseAgain = "await box Question\nkey n";

// The input dialogs' lines of the trace.
std::vector<std::string> InputLines() {
    std::vector<std::string> out;
    for (const std::string& line : ScriptTest::traced())
        if (line.rfind("input ", 0) == 0) out.push_back(line);
    return out;
}

// What an earlier scan that failed leaves: the conversion-error flag set.
void LeaveConversionError() {
    // The result is dropped, as only the flag matters. With it set beforehand, a decoder that
    // trusted a stale flag would turn a good literal into Unscannable and fail the cases.
    std::string noNumber = "none";
    ParseByte(noNumber);
}

}  // namespace

class ValueArgumentTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The marks are what "<TEMP>" reads back below: 0xA5A5 as type 2 and "marked" as text. The
        // 0xA5 in tempByte also shows whether decoding wrote to the TempValue.
        MarkTempValue();
    }
};

TEST_F(ValueArgumentTest, LiteralsAndTheTempValueAreTakenWithoutAQuestion) {
    using enum ArgumentCode;
    // number and text are compared only when the code is Given; in the other rows they are
    // fillers. For the first row, 300 cut to a byte is 300 - 256 = 44.
    struct Case {
        const ArgumentRules* rules;
        int type;
        std::string args;
        ArgumentCode code;
        int32_t number;
        std::string text;
    } cases[] = {
        {&kAll, 1, "300\xff", Given, 44, ""},  // cut to its type
        {&kAll, 4, " -7 \xff", Given, -7, ""},
        // A text is taken whole and with its blanks.
        {&kAll, kText, " " + kLetters + " \xff", Given, 0, " " + kLetters + " "},
        {&kAll, 2, "   \xff", Missing, 0, ""},
        {&kAll, kText, "\xff", Missing, 0, ""},
        {&kAll, 5, "many\xff", Unscannable, 0, ""},
        {&kAll, 5, "2147483648\xff", Unscannable, 0, ""},
        {&kAll, 1, "<temp>\xff", Unscannable, 0, ""},  // the marker is in capitals
        {&kAll, 2, " <TEMP> \xff", Given, 0xA5A5, ""},
        {&kAll, kText, "<TEMP>\xff", Given, 0, "marked"},
        // Where "<TEMP>" and "<?>" are no markers, they are literals.
        {&kNoTemp, 3, "<TEMP>\xff", Unscannable, 0, ""},
        {&kNoTemp, kText, "<TEMP>\xff", Given, 0, "<TEMP>"},
        {&kLiteralOnly, 5, Asked({"1"}), Unscannable, 0, ""},
        // A bound that is no number fails before anything is asked.
        {&kAll, 1, Asked({"x", "5", "Pick"}), Unscannable, 0, ""},
        {&kAll, 1, Asked({"1", "", "Pick"}), Unscannable, 0, ""},
        {&kAll, 1, Asked({"1", "x", "Pick"}), Unscannable, 0, ""},
        {&kAll, 5, Asked({"0", "2147483648", "Pick"}), Unscannable, 0, ""},
        {&kFromSeven, 4, Asked({"-5", "-", "Pick"}), Unscannable, 0, ""},
    };
    for (const Case& c : cases) {
        // The trace is emptied for each case, or a dialog from an earlier row would be counted
        // against this one.
        traced().clear();
        // An answer waits, so that a question asked wrongly shows as one.
        Events("await input\n" + Typed("1") + "\n" + kRefuseAgain + "\n");
        LeaveConversionError();
        // The decoder gets a copy, so the failure messages can still print the row's own
        // arguments.
        std::string args = c.args;
        ArgumentValue value;
        EXPECT_EQ(TakeValueArgument(c.type, args, *c.rules, value), c.code) << c.args;
        if (c.code == Given) {
            EXPECT_EQ(value.number, c.number) << c.args;
            EXPECT_EQ(value.text, c.text) << c.args;
        }
        EXPECT_TRUE(InputLines().empty()) << c.args;
        EXPECT_EQ(scriptState.tempByte, 0xA5) << c.args << ": the TempValue is not set";
    }
}

TEST_F(ValueArgumentTest, TheQuestionAsksUntilAnAnswerLiesWithinTheBounds) {
    using enum ArgumentCode;
    const std::string pick5 = Asked({"1", "5", "Pick"}), pick9 = Asked({"1", "9", "Pick"});
    const std::string first = "input Pick [1..5]: ";
    // One refused round: 6 lies above the bound 5, y asks for another try, and the script waits
    // for the second dialog. It ends with a newline, so the next answer can be appended directly.
    const std::string again = Typed("6") + "\nawait box Question\nkey y\nawait input\n";
    struct Case {
        const ArgumentRules* rules;
        int type;
        std::string args;
        std::string events;  // once the first dialog is up
        ArgumentCode code;
        int32_t number;
        std::string text;
        std::vector<std::string> inputs;  // the dialogs shown
    } cases[] = {
        {&kAll, 1, pick5, Typed("3"), Given, 3, "", {first}},
        {&kAll, 1, pick5, Typed("5"), Given, 5, "", {first}},  // the bounds are allowed
        {&kAll, 1, pick5, Typed("1"), Given, 1, "", {first}},
        {&kAll,
         3,
         Asked({"-5", "5", ""}),
         Typed("-5"),
         Given,
         -5,
         "",
         {"input Give in short integer to test [-5..5]: "}},
        // Refused, then asked again; or given up.
        {&kAll, 1, pick5, again + Typed("2"), Given, 2, "", {first, first}},
        {&kAll, 1, pick5, Typed("6") + "\n" + kRefuseAgain, Cancelled, 0, "", {first}},
        {&kAll, 1, pick5, Typed("x") + "\n" + kRefuseAgain, Cancelled, 0, "", {first}},
        {&kAll, 1, pick5, kCancel, Cancelled, 0, "", {first}},
        // The command's start, or the failure to get one.
        {&kFromSeven, 1, pick9, "key Enter", Given, 7, "", {"input Pick [1..9]: 7"}},
        {&kNoStart, 1, pick9, "", NoStart, 0, "", {}},
        {&kShortPrompt, 1, pick9, Typed("1"), Given, 1, "", {"input Pick [1..9: "}},
        // A text: the prompt only, the answer cut to 30.
        {&kAll,
         kText,
         Asked({"Name"}),
         Typed(kLetters),
         Given,
         0,
         kLetters.substr(0, 30),
         {"input Name [Max. 30 chars]: "}},
        {&kAll,
         kText,
         Asked({""}),
         kCancel,
         Cancelled,
         0,
         "",
         {"input Type string to test [Max. 30 chars]: "}},
    };
    for (const Case& c : cases) {
        traced().clear();
        // Only the NoStart row has no events. It must not wait for an input dialog, since none
        // comes and the wait would be left over for the check below.
        Events(c.events.empty() ? "" : "await input\n" + c.events + "\n");
        LeaveConversionError();
        std::string args = c.args;
        ArgumentValue value;
        EXPECT_EQ(TakeValueArgument(c.type, args, *c.rules, value), c.code) << c.args;
        if (c.code == Given) {
            EXPECT_EQ(value.number, c.number) << c.args;
            EXPECT_EQ(value.text, c.text) << c.args;
        }
        // Comparing the whole list fixes the number of dialogs as well as their prompts: a refused
        // 6 followed by 2 must show the same prompt twice.
        EXPECT_EQ(InputLines(), c.inputs) << c.args;
        // Leftover events mean that fewer dialogs or boxes came up than the row expects.
        EXPECT_TRUE(HeadlessEventsDone()) << c.args;
        EXPECT_EQ(scriptState.tempByte, 0xA5) << c.args << ": the TempValue is not set";
    }
}

// The question is 500 pixels wide, centred: its outline's right side is
// the window's last column but one.
TEST_F(ValueArgumentTest, TheQuestionIsFiveHundredPixelsWide) {
    const std::string shot = ::testing::TempDir() + "/value_question.png";
    // The screen gets colour 5 first, so a pixel that the dialog did not draw can be told from its
    // outline in colour 0.
    FillBox(0, 0, 640, 480, 5);
    // The shot is taken while the dialog is up, before the keys that cancel it.
    Events("await input\nshot " + shot + "\n" + kCancel + "\n");
    std::string args = Asked({"1", "5", "Pick"});
    ArgumentValue value;
    EXPECT_EQ(TakeValueArgument(1, args, kAll, value), ArgumentCode::Cancelled);
    const std::vector<int> seen = ShotColours(shot);
    // An assertion that stops the test, because the lines below index into the pixels without a
    // check.
    ASSERT_EQ(seen.size(), 640u * 480u);
    // x is 139 / 2 = 69 after integer division. On row 228 the outline must therefore stand at
    // columns 70 and 568, and column 569 must still be background.
    const int x = (639 - 500) / 2, y = 178;
    for (int px : {x + 1, x + 499})
        EXPECT_EQ(seen[size_t(y + 50) * 640 + size_t(px)], 0) << px;
    EXPECT_EQ(seen[size_t(y + 50) * 640 + size_t(x + 500)], 5);
}

// Every command reports the argument's outcome with its own words.
class ArgumentReportTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Entered before the file is made, so that GAME.DAT lands in the scratch directory.
        Enter();
        MakeFile("GAME.DAT", std::string(8, '\x01'));
        // A fatal failure here keeps the test body from running without a working file.
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
    }
    void TearDown() override {
        // The reverse of SetUp: the script side is taken down before the scratch directory is
        // left.
        ScriptTest::TearDown();
        Leave();
    }
};

TEST_F(ArgumentReportTest, FindWriteAndCompareNameEachOutcomeTheirWay) {
    const std::string cancel = "await input\nkey Esc\nawait box Question\nkey y\n";
    // The rows come in threes, for find, write and compare. A missing value is reported in each
    // command's own words, while an unscannable or cancelled one reads the same for all three.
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
        // Each row starts at 0, so the position check below speaks for that row alone.
        SeekTo(0);
        traced().clear();
        // Every row fails, so each one ends in an error box that has to be closed, after the
        // dialog's events if it has any.
        Events(c.events + "await box Error\nkey Enter\n");
        EXPECT_FALSE(RunLine(c.line)) << c.line;
        // The trace holds the control character as the four characters \x1A, hence the doubled
        // backslash.
        EXPECT_EQ(StatusLines(),
                  std::vector<std::string>{"Error in line:1\\x1A " + std::string(c.report)})
            << c.line;
        // A failed argument must stop the command before it touches the file: the position stays
        // at 0 and the eight bytes keep their value.
        EXPECT_EQ(Position(), 0u) << c.line;
        EXPECT_EQ(ReadHostFile("GAME.DAT"), std::string(8, '\x01')) << c.line;
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
    }
}
