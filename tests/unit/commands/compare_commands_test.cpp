/*
 * Checks script commands 110 to 116, which compare a value from the line or from an input dialog
 * with a field of scriptState. Most tests put known values into the fields, queue the keys for the
 * dialogs, run one compare directly and then read its return code, currentLine and the traced
 * output. The last two run whole scripts instead, to show what the interpreter makes of the line a
 * compare leaves behind. The trace and scriptState are shared, so the loops over cases clear the
 * trace before each row, and the queued events have to be in place before the command that waits
 * for them.
 */
#include "commands/compare_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters

// Matches whole trace lines, so a caller has to give the mark in front, such as "box Error: ", as
// well as the text.
bool Traced(const std::string& line) {
    for (const std::string& seen : ScriptTest::traced())
        if (seen == line) return true;
    return false;
}

// Values that differ from field to field, so that a compare against the
// wrong field shows.
void SetTempValue() {
    scriptState.tempByte = 1;
    scriptState.tempWord = 0;
    scriptState.tempShortInt = -1;
    scriptState.tempInteger = -1;
    scriptState.tempLongInt = INT32_MIN;
    scriptState.tempString = "abc";
    scriptState.pointCounter = 10;
}

}  // namespace

class CompareTest : public ScriptTest {
  protected:
    // Loads the compare line with a comment and a jump behind it and runs
    // the compare as line 1.
    static int RunCompare(const std::string& line) {
        Load({line, ";between", "120 Target", ";after"});
        scriptState.currentLine = 1;
        std::string args = GetLine(1);
        // Takes the command number off the front of args, so that the command gets only what
        // follows it, as in "<?> 1 5 Pick".
        std::string first = TakeField(args);
        return CmdCompareValue(ParseCommandNumber(first), args);
    }
    // currentLine after an equal compare stays on the compare; after a
    // mismatch it is on the jump, and the comment before it was shown.
    static void ExpectPath(bool equal, const std::string& what) {
        EXPECT_EQ(scriptState.currentLine, equal ? 1 : 3) << what;
        EXPECT_EQ(StatusLines(),
                  equal ? std::vector<std::string>{} : std::vector<std::string>{"between"})
            << what;
    }
};

// The last digit picks the field: 110 tempByte, 111 tempWord, 112 tempShortInt, 113 tempInteger,
// 114 tempLongInt, 115 tempString and 116 pointCounter. Numbers are cut to the field's width
// before the compare, so 65536 equals a tempWord of 0 and $FFFF equals a tempInteger of -1. A text
// is compared only over its own length, so "ab" matches "abc" but "abcd" does not.
TEST_F(CompareTest, ALineValueIsComparedWithTheFieldOfItsType) {
    struct Case {
        const char* line;
        bool equal;
    } cases[] = {
        {"110 1", true},           {"110 2", false},
        {"110 $01", true},         {"110 257", true},  // cut to the byte's width
        {"110 0", false},                              // tempWord is 0, tempByte is not
        {"111 65536", true},       {"111 1", false},
        {"112 -1", true},          {"112 255", true},  // the low 8 bits of 255 are -1
        {"112 1", false},          {"113 $FFFF", true},
        {"113 -1", true},          {"113 1", false},
        {"114 -2147483648", true}, {"114 $80000000", true},
        {"114 0", false},          {"115 ab", true},  // the stored length is not compared
        {"115 abc", true},         {"115 ABC", false},
        {"115 abcd", false},  // longer than the stored text
        {"115 b", false},          {"116 10", true},
        {"116 $A", true},          {"116 9", false},
    };
    for (const Case& c : cases) {
        traced().clear();
        SetTempValue();
        EXPECT_EQ(RunCompare(c.line), 0) << c.line;
        ExpectPath(c.equal, c.line);
    }
}

// For 114 the decimal 2147483648 is one above the largest long integer and fails, while $80000000
// in the test before gives the smallest one. The marker <TEMP> is no value for a compare.
TEST_F(CompareTest, AMissingOrUnreadableValueEndsTheScriptWithoutPassingOver) {
    struct Case {
        const char* line;
        CompareCode code;
    } cases[] = {
        {"110", CompareCode::NeedValue},
        {"115", CompareCode::NeedValue},
        {"110 <TEMP>", CompareCode::ConversionError},
        {"114 2147483648", CompareCode::ConversionError},
        {"116 many", CompareCode::ConversionError},
    };
    for (const Case& c : cases) {
        traced().clear();
        // The failure opens an error box that waits for a key, so the answer is queued before the
        // command runs.
        Events("await box Error\nkey Enter\n");
        SetTempValue();
        EXPECT_EQ(RunCompare(c.line), static_cast<int>(c.code)) << c.line;
        EXPECT_EQ(scriptState.currentLine, 1) << c.line;
        // The doubled backslash stands for the four characters \x1A, as the trace writes them.
        EXPECT_EQ(StatusLines(), std::vector<std::string>{"Error in line:1\\x1A " +
                                                          std::string(CompareCodeText(c.code))})
            << c.line;
        EXPECT_TRUE(Traced("box Error: Can't continue the script! Exit to the program."));
        EXPECT_TRUE(HeadlessEventsDone()) << c.line;
    }
}

// Bounds left out of the line fall back to those of the type: "113 <?> -5" asks for -5..32767. In
// the row for 111 the answer 65536 passes the bounds 0..65535 because it is cut to a word first,
// which makes it 0 and equal to tempWord.
TEST_F(CompareTest, TheAskMarkerAsksForAValueWithinTheBounds) {
    struct Case {
        const char* line;
        std::string events;
        const char* input;  // the first dialog's trace line
        CompareCode code;
        bool equal;
    } cases[] = {
        {"110 <?> 1 5 Pick a number", "type 1\nwait 10\nkey Enter", "Pick a number [1..5]",
         CompareCode::Done, true},
        {"110 <?> 1 5 Pick", "type 3\nwait 10\nkey Enter", "Pick [1..5]", CompareCode::Done, false},
        {"113 <?> -5", "type -1\nwait 10\nkey Enter", "Give in integer to compare [-5..32767]",
         CompareCode::Done, true},
        {"111 <?>", "type 65536\nwait 10\nkey Enter", "Give in word to compare [0..65535]",
         CompareCode::Done, true},
        {"116 <?>", "type 10\nwait 10\nkey Enter",
         "Give in point to compare [-2147483648..2147483647]", CompareCode::Done, true},
        {"115 <?> Name", "type ab\nwait 10\nkey Enter", "Name [Max. 30 chars]", CompareCode::Done,
         true},
        {"115 <?>", "type abcX\nwait 10\nkey Enter", "Type string to compare [Max. 30 chars]",
         CompareCode::Done, false},
        // Out of the bounds, then asked again.
        {"110 <?> 1 5 Pick",
         "type 9\nwait 10\nkey Enter\nawait box Question\nkey y\n"
         "await input\ntype 1\nwait 10\nkey Enter",
         "Pick [1..5]", CompareCode::Done, true},
        {"110 <?> 1 5 Pick",
         "type x\nwait 10\nkey Enter\nawait box Question\nkey n\nawait box Error\nkey Enter",
         "Pick [1..5]", CompareCode::UserBreak, true},
        // Nothing given: No asks again, Yes gives up.
        {"116 <?> 0 99 Count",
         "key Esc\nawait box Question\nkey n\nawait input\ntype 10\nwait 10\nkey Enter",
         "Count [0..99]", CompareCode::Done, true},
        {"115 <?> Name", "key Esc\nawait box Question\nkey y\nawait box Error\nkey Enter",
         "Name [Max. 30 chars]", CompareCode::UserBreak, true},
    };
    for (const Case& c : cases) {
        traced().clear();
        // Each row starts at the first dialog, so its events hold only what follows the opening of
        // that dialog.
        Events("await input\n" + c.events + "\n");
        SetTempValue();
        EXPECT_EQ(RunCompare(c.line), static_cast<int>(c.code)) << c.line << " " << c.events;
        EXPECT_TRUE(Traced("input " + std::string(c.input) + ": ")) << c.line;
        if (c.code == CompareCode::Done) {
            ExpectPath(c.equal, c.line);
        } else {
            // After a user break the script has not moved, and the row's equal is not used.
            EXPECT_EQ(scriptState.currentLine, 1) << c.line;
            EXPECT_EQ(StatusLines(), std::vector<std::string>{"Error in line:1\\x1A user break"});
        }
        EXPECT_TRUE(HeadlessEventsDone()) << c.line << " " << c.events;
    }
}

TEST_F(CompareTest, TheQuestionsAfterAnAnswerAreTheTwoOfThePromptedInput) {
    // The two questions take their answers in opposite senses: y to the first asks for the value
    // again, while n to the second does. The final 2 lies within 1..5 but differs from a tempByte
    // of 1, hence the mismatch.
    Events(
        "await input\ntype 0\nwait 10\nkey Enter\nawait box Question\nkey y\n"
        "await input\nkey Esc\nawait box Question\nkey n\n"
        "await input\ntype 2\nwait 10\nkey Enter\n");
    SetTempValue();
    EXPECT_EQ(RunCompare("110 <?> 1 5 Pick"), 0);
    EXPECT_TRUE(Traced("box Question: Conversion error or value is out range! Repeat?"));
    EXPECT_TRUE(Traced("box Question: Nothing read! Are you sure exit?"));
    ExpectPath(false, "2 against 1");
}

// Both rows offer 31 characters against a stored text of 30. The typed one loses its last
// character and matches; the one on the line keeps it and is longer than the stored text.
TEST_F(CompareTest, AnAskedTextIsCutToThirtyCharacters) {
    struct Case {
        std::string line;
        std::string events;
        bool equal;
    } cases[] = {
        {"115 <?> Name", "type " + kLetters + "4\nwait 10\nkey Enter", true},
        {"115 " + kLetters + "4", "", false},  // a line's text is not cut
    };
    for (const Case& c : cases) {
        traced().clear();
        Events(c.events.empty() ? "" : "await input\n" + c.events + "\n");
        SetTempValue();
        // Has to follow SetTempValue, which stores "abc" in the same field.
        scriptState.tempString = kLetters;
        EXPECT_EQ(RunCompare(c.line), 0) << c.line;
        ExpectPath(c.equal, c.line);
    }
}

TEST_F(CompareTest, AFlagLeftByAnEarlierScanIsNotTakenForAnError) {
    std::string bad = "x";
    // Called only for the flag that the unreadable text leaves set; the number it returns is of no
    // use here.
    ParseLongInt(bad);
    SetTempValue();
    EXPECT_EQ(RunCompare("110 1"), 0);
    ExpectPath(true, "110 1");
    // The compare must not leave a flag of its own for the next scan either.
    EXPECT_FALSE(TakeConversionError());
}

TEST_F(CompareTest, InAScriptAMismatchPassesOverTheJumpAfterTheComments) {
    struct Case {
        const char* compare;
        std::vector<std::string> status;
    } cases[] = {
        {"116 3", {"between", "at Done"}},
        {"116 4", {"between", "not jumped", "at Done"}},
    };
    for (const Case& c : cases) {
        traced().clear();
        // With "116 3" the points are equal, so the jump is taken and "not jumped" is never shown.
        // With "116 4" the jump is passed over and the script runs on through the label. "between"
        // shows both times: as an ordinary line after an equal compare, and by the compare itself
        // after a mismatch.
        Load({"175 3", c.compare, ";between", "120 Done", ";not jumped", "173 Done", ";at Done",
              "172"});
        Events("");
        scriptState.currentLine = 0;  // a run starts at the first line
        RunScript(ScriptCommands(), "\xffScript", 1);
        EXPECT_EQ(StatusLines(), c.status) << c.compare;
    }
}

// No statement is left to pass over, and that must end the run without an error window.
// SetTempValue is not called, so the mismatch depends on tempByte not starting out as 1.
TEST_F(CompareTest, AMismatchOnTheLastLineEndsTheScriptNormally) {
    Load({";start", "110 1"});
    Events("");
    RunScript(ScriptCommands(), "\xffScript", 1);
    EXPECT_EQ(StatusLines(), std::vector<std::string>{"start"});
    EXPECT_FALSE(Traced("window: Error"));
}
