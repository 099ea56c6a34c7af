#include "commands/point_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "script/interpreter.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "values/number_scan.h"

class PointCounterTest : public ScriptTest {};

TEST_F(PointCounterTest, ScriptLinesSetAndAdvanceTheCounter) {
    Load({"176 1", "175 $10", "176 -20", "176 2147483647", "175 2147483647", "176 1", "172"});
    Events("");
    RunScript(ScriptCommands(), "\xffScript", 1);
    EXPECT_TRUE(StatusLines().empty());
    EXPECT_EQ(scriptState.pointCounter, INT32_MIN);  // the largest value plus one wraps
}

TEST_F(PointCounterTest, EachStepOfTheRowRunsTheCommandItsLineNames) {
    struct Case {
        const char* line;
        int32_t before, after;
    } cases[] = {
        {"176 1", 0, 1},
        {"176 -1", 5, 4},
        {"175 -9", 100, -9},
        {"175 0", 7, 0},
        {"176 -1", INT32_MIN, INT32_MAX},
        {"176 -2147483648", -1, INT32_MAX},
    };
    for (const Case& c : cases) {
        Load({c.line});
        scriptState.currentLine = 1;
        scriptState.pointCounter = c.before;
        std::string compiled = GetLine(1);
        uint8_t command = ParseCommandNumber(compiled);
        compiled.erase(0, 1);  // the separator after the number
        EXPECT_TRUE(DispatchCommand(ScriptCommands(), command, compiled)) << c.line;
        EXPECT_EQ(scriptState.pointCounter, c.after) << c.line;
    }
}

TEST_F(PointCounterTest, ANumberThatCannotBeReadEndsTheScriptAndKeepsTheCounter) {
    struct Case {
        int (*command)(std::string&);
        std::string args;
        const char* report;
    } cases[] = {
        {CmdInitPoint, "many\xff", "Error in line:3\\x1A can't init point"},
        {CmdIncPoint, "\xff", "Error in line:3\\x1A can't increment point"},
        {CmdIncPoint, "2147483648\xff", "Error in line:3\\x1A can't increment point"},
    };
    for (Case& c : cases) {
        traced().clear();
        Events("await box Error\nkey Enter\n");
        scriptState.currentLine = 3;
        scriptState.pointCounter = 42;
        EXPECT_EQ(c.command(c.args), 0) << c.report;
        EXPECT_EQ(scriptState.pointCounter, 42) << c.report;
        EXPECT_EQ(StatusLines(), std::vector<std::string>{c.report});
        EXPECT_TRUE(HeadlessEventsDone()) << c.report;
    }
}

TEST_F(PointCounterTest, AFlagLeftByAnEarlierScanIsNotTakenForAnError) {
    std::string bad = "x";
    ParseLongInt(bad);  // sets the conversion-error flag and leaves it
    std::string args = "3\xff";
    scriptState.pointCounter = 1;
    EXPECT_EQ(CmdIncPoint(args), 1);
    EXPECT_EQ(scriptState.pointCounter, 4);
    EXPECT_FALSE(TakeConversionError());
}
