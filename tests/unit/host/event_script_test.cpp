#include "host/headless/event_script.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_fixture.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "startup/trace_setting.h"
#include "ui/graphics_mode.h"
#include "ui/pointer.h"
#include "ui/timer.h"

class EventScriptTest : public HeadlessTest {};

TEST(EventScriptParse, ReportsTheLineThatCannotBeRead) {
    struct Case {
        const char* script;
        int line;
    } cases[] = {
        {"key Enter\n# note\n\nkey Nope\n", 4},
        {"move 10\n", 1},
        {"click 1 2 middle\n", 1},
        {"wait -3\n", 1},
        {"key F11\n", 1},
        {"key F4294967297\n", 1},  // not F1 by a wrapped count
        {"shift maybe\n", 1},
        {"jump\n", 1},
        {"wheel sideways\n", 1},
        {"wheel up 0\n", 1},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        int line = 0;
        std::string error;
        EXPECT_FALSE(ParseEventScript(c.script, events, line, error)) << c.script;
        EXPECT_EQ(line, c.line) << c.script;
    }
    std::vector<InputEvent> events;
    int line = 0;
    std::string error;
    ASSERT_TRUE(ParseEventScript("click 5 6 right\ntype ab\n", events, line, error));
    ASSERT_EQ(events.size(), 8u);  // move, press, wait 20, release, a, wait 10, b, wait 10
    EXPECT_EQ(events[2].ms, 20u);
    EXPECT_EQ(events[3].button, 2);
}

TEST_F(EventScriptTest, WheelNotchesAddUpUntilTaken) {
    Events("wheel down 3\nwheel up\n");
    EXPECT_EQ(TakeWheel(), 2);
    EXPECT_EQ(TakeWheel(), 0);
}

TEST_F(EventScriptTest, APressLetGoBeforeTheProgramLooksIsSeenOnce) {
    Events("press right\nrelease right\nwait 10\npress\nrelease\n");
    EXPECT_FALSE(LeftButtonDown());  // the right click is not the left one's
    EXPECT_TRUE(RightButtonDown());
    EXPECT_FALSE(RightButtonDown());
    WaitMs(20);
    EXPECT_TRUE(LeftButtonDown());
    EXPECT_FALSE(LeftButtonDown());
}

TEST_F(EventScriptTest, HeldButtonLastsAcrossAWait) {
    Events("press\nwait 100\nrelease\n");
    EXPECT_TRUE(LeftButtonDown());
    WaitMs(50);
    EXPECT_TRUE(LeftButtonDown());
    WaitMs(60);
    EXPECT_FALSE(LeftButtonDown());
}

TEST_F(EventScriptTest, DueTimesAddUpAndPollsAdvanceTheClock) {
    Events("wait 30\nkey a\nwait 20\nkey b\n");
    uint32_t start = HostNowMs();
    EXPECT_FALSE(KeyAvailable());
    EXPECT_EQ(HostNowMs(), start + 1);
    EXPECT_EQ(GetKey(), 'a');  // a key wait jumps to the due time
    EXPECT_EQ(HostNowMs(), start + 30);
    EXPECT_EQ(GetKey(), 'b');
    EXPECT_EQ(HostNowMs(), start + 50);
}

TEST_F(EventScriptTest, AwaitHoldsEventsUntilTheTraceLineAppears) {
    Events("key x\nawait box Question\nwait 5\nkey y\n");
    EXPECT_EQ(GetKey(), 'x');
    WaitMs(1000);
    EXPECT_FALSE(KeyAvailable());
    TraceLine("box Question", "Sure?");
    uint32_t shown = HostNowMs();
    EXPECT_EQ(GetKey(), 'y');
    EXPECT_EQ(HostNowMs(), shown + 5);
}

TEST_F(EventScriptTest, WaitingPastTheLastEventEndsWithCode8) {
    Events("key a\n");
    EXPECT_EXIT(
        {
            GetKey();
            GetKey();
        },
        ::testing::ExitedWithCode(8), "headless input exhausted");
}

TEST(FatalStop, WritesThreeLinesAndExitsWithTheCode) {
    testing::internal::CaptureStdout();
    EXPECT_EXIT(FatalStop("Disk full", 3), ::testing::ExitedWithCode(3), "");
    // The child's output goes to the same captured stream. On Windows the
    // child is a new run of the test program, which captures its output
    // for itself: only the exit code can be seen.
    std::string out = testing::internal::GetCapturedStdout();
#ifndef _WIN32
    EXPECT_EQ(out, "\nError running program nr: 3\nInfo: Disk full\n");
#endif
}

namespace {

// The names a setting may lead to that are no regular file, each with the
// reason its warning gives: a directory everywhere; on POSIX a FIFO, whose
// open would wait for its other end for ever, and an endless device; on
// Windows the null device.
std::vector<std::pair<std::string, std::string>> NamesOfNoRegularFile(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> names = {{dir, "not a regular file"}};
#ifdef _WIN32
    names.push_back({"NUL", "not a regular file"});
#else
    const std::string fifo = dir + "/fifo";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    names.push_back({fifo, "not a regular file"});
    names.push_back({"/dev/zero", "not a regular file"});
#endif
    return names;
}

// An empty directory of the test's own. Its name is always the same: on
// Windows a death test runs the test again from its start in a new process,
// which must make the same files under the same names.
std::string EmptyDirectory(const char* name) {
    const std::string dir = ::testing::TempDir() + "/" + name;
    std::error_code failed;
    std::filesystem::remove_all(dir, failed);
    return std::filesystem::create_directories(dir, failed) ? dir : std::string();
}

// A run that would wait for ever fails by its alarm instead (POSIX).
void HangGuard(unsigned seconds) {
#ifndef _WIN32
    alarm(seconds);
#else
    (void)seconds;
#endif
}

// The text as a death test's pattern matches it literally.
std::string Literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (std::strchr(".[]{}()\\*+?^$|", c)) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace

TEST(TraceStartup, ATraceThatCannotBeWrittenIsOneWarningAndNoTrace) {
    const std::string dir = EmptyDirectory("trace-startup-test");
    ASSERT_FALSE(dir.empty());
    std::vector<std::pair<std::string, std::string>> cases = NamesOfNoRegularFile(dir);
    cases.push_back({dir + "/no-such-directory/trace.txt", ""});
    for (const auto& [path, reason] : cases) {
        setenv("HALVANE_TRACE", path.c_str(), 1);
        testing::internal::CaptureStderr();
        HangGuard(10);
        TraceStartup();
        HangGuard(0);
        TraceLine("status", "not written anywhere");
        const std::string warning = testing::internal::GetCapturedStderr();
        TraceShutdown();
        EXPECT_EQ(warning.rfind("HALVANE_TRACE=" + path + " cannot be written (" + reason, 0), 0u)
            << warning;
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    }
    unsetenv("HALVANE_TRACE");
    std::filesystem::remove_all(dir);
}

TEST(EventScriptFile, OnlyARegularFileWithinTheBoundsIsPlayedElseTheStartStopsWithCode8) {
    const std::string dir = EmptyDirectory("event-script-file-test");
    ASSERT_FALSE(dir.empty());
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& [path, reason] : NamesOfNoRegularFile(dir))
        cases.push_back({path, path + ": cannot read the event script (" + reason + ")"});
    cases.push_back({dir + "/missing.txt", dir + "/missing.txt: cannot read the event script ("});
    const std::string big = dir + "/big.txt";
    std::ofstream(big, std::ios::binary) << std::string(kMaxEventScriptBytes + 1, '\n');
    cases.push_back({big, big + ": cannot read the event script (larger than 1 MiB)"});
    const std::string wide = dir + "/wide.txt";
    std::ofstream(wide, std::ios::binary) << "key a\n#" << std::string(kMaxEventLineBytes, '-');
    cases.push_back({wide, wide + ":2: line longer than 4096 bytes"});
    for (const auto& [path, message] : cases) {
        setenv("HALVANE_INPUT", path.c_str(), 1);
        EXPECT_EXIT(
            {
                HangGuard(10);
                HeadlessBackend().open();
                std::exit(0);
            },
            ::testing::ExitedWithCode(8), Literally(message))
            << path;
    }
    // Up to the bounds the script is played.
    const std::string full = dir + "/full.txt";
    std::ofstream(full, std::ios::binary)
        << std::string(kMaxEventScriptBytes - kMaxEventLineBytes, '\n') << "#"
        << std::string(kMaxEventLineBytes - 1, '-');
    setenv("HALVANE_INPUT", full.c_str(), 1);
    EXPECT_TRUE(HeadlessBackend().open());
    HeadlessBackend().close();
    unsetenv("HALVANE_INPUT");
    std::filesystem::remove_all(dir);
}
