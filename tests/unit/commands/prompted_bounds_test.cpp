// The bounds of a prompted value belong to it: an answer equal to either
// bound is taken, one past either is refused, for find, write and compare.
#include <gtest/gtest.h>

#include <string>

#include "dos_fixture.h"
#include "workfile/working_file.h"
#include "working_file_fixture.h"

namespace {

// Every bound as the find looks for it: the words 10 and 20, the integers
// -20 and -10.
const std::string kBounds("\x0A\x00\x14\x00\xEC\xFF\xF6\xFF", 8);
// The write's dialog starts from the value in the file: rub it out.
const std::string kRubOut = "key End\nwait 10\n" + [] {
    std::string keys;
    for (int i = 0; i < 6; ++i)
        keys += "key Backspace\nwait 10\n";
    return keys;
}();

constexpr const char* kRefusal = "box Question: Conversion error or value is out range! Repeat?";

class PromptedBoundsTest : public WorkingFileScriptTest, protected ScratchDirectory {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Enter();
        MakeFile("GAME.DAT", kBounds);
        ASSERT_TRUE(OpenWorkingFile("GAME.DAT"));
    }
    void TearDown() override {
        ScriptTest::TearDown();
        Leave();
    }
};

TEST_F(PromptedBoundsTest, AnswersAtTheBoundsAreTakenAndOnePastAreRefused) {
    struct Command {
        const char* line;
        bool rubOut;
    } commands[] = {
        {"31 <?> 10 20 Which", false},  {"91 <?> 10 20 Which", true},
        {"111 <?> 10 20 Which", false}, {"33 <?> -20 -10 Which", false},
        {"93 <?> -20 -10 Which", true}, {"113 <?> -20 -10 Which", false},
    };
    struct Answer {
        const char* text;
        bool taken;
    };
    const Answer positive[] = {{"10", true}, {"20", true}, {"9", false}, {"21", false}};
    const Answer negative[] = {{"-20", true}, {"-10", true}, {"-21", false}, {"-9", false}};
    for (const Command& command : commands) {
        const bool signedBounds = std::string(command.line).find('-') != std::string::npos;
        for (const Answer& answer : signedBounds ? negative : positive) {
            MakeFile("GAME.DAT", kBounds);
            SeekTo(0);
            traced().clear();
            std::string events = "await input Which\n" + (command.rubOut ? kRubOut : "") + "type " +
                                 answer.text + "\nwait 10\nkey Enter\n";
            if (!answer.taken) events += "await box Question\nkey n\nawait box Error\nkey Enter\n";
            Events(events);
            EXPECT_EQ(RunLine(command.line), answer.taken) << command.line << " " << answer.text;
            bool refused = false;
            for (const std::string& line : traced())
                refused = refused || line == kRefusal;
            EXPECT_EQ(refused, !answer.taken) << command.line << " " << answer.text;
            EXPECT_TRUE(HeadlessEventsDone()) << command.line << " " << answer.text;
        }
    }
}

}  // namespace
