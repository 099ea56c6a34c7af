#include "dos/dos_process.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "host/host_path.h"

namespace {

class DosProcessTest : public DosDirectoryTest {
  protected:
    void SetUp() override {
        DosDirectoryTest::SetUp();
        for (size_t i = 0; i < std::size(kKept); ++i) {
            const char* value = getenv(kKept[i]);
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kKept); ++i) {
            if (saved[i]) {
                setenv(kKept[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kKept[i]);
            }
        }
        DosDirectoryTest::TearDown();
    }
    // A helper program that writes what it got and ends as told.
    void MakeProgram(const std::string& name, const std::string& body, mode_t mode = 0755) {
        MakeFile(name, "#!/bin/sh\n" + body + "\n");
        chmod((root + "/" + name).c_str(), mode);
    }

    // The test helper as HELPER.EXE in the test directory, told what to do
    // through its RUN_HELPER_ settings.
    void CopyHelper() { std::filesystem::copy_file(HALVANE_RUN_HELPER, root + "/helper.exe"); }
    std::vector<std::string> HelperArguments() {
        std::ifstream in(root + "/args.txt", std::ios::binary);
        std::vector<std::string> words;
        for (std::string line; std::getline(in, line);)
            words.push_back(line);
        return words;
    }

    static constexpr const char* kKept[] = {"TEMP",
                                            "TMPDIR",
                                            "RUN_HELPER_ARGS",
                                            "RUN_HELPER_SELF",
                                            "RUN_HELPER_EXIT",
                                            "RUN_HELPER_SLEEP"};
    std::optional<std::string> saved[std::size(kKept)];
};

TEST_F(DosProcessTest, ArgumentsDirectoryAndExitWord) {
    MakeDirectory("work");
    MakeProgram("helper",
                "printf '%s\\n' \"$@\" > args.txt\n"
                "pwd > pwd.txt\n"
                "exit 3");
    ASSERT_TRUE(DosChangeDirectory("WORK"));
    // The host build without .EXE stands in; the tail's words are the
    // arguments, with no shell reading them.
    const DosRunResult result = DosRunProgram("..\\HELPER.EXE", "KAV SAVE.DAT  7 $(x) ;");
    EXPECT_EQ(result.startError, kStartedError);
    EXPECT_EQ(result.exitWord, 3);
    EXPECT_EQ(ReadHostFile("work/args.txt"), "KAV\nSAVE.DAT\n7\n$(x)\n;\n");
    EXPECT_EQ(ReadHostFile("work/pwd.txt"), root + "/work\n");
}

TEST_F(DosProcessTest, StartErrorsAndEndings) {
    MakeProgram("signalled", "kill -TERM $$");
    MakeProgram("plain.com", "exit 0");
    MakeProgram("closed", "exit 0", 0644);
    MakeFile("garbage", "not a program");
    chmod((root + "/garbage").c_str(), 0755);
    MakeDirectory("folder.exe");
    struct Case {
        std::string program;
        uint16_t startError;
        uint16_t exitWord;
    };
    const Case cases[] = {
        {"SIGNALLED", kStartedError, static_cast<uint16_t>(0x100 | SIGTERM)},
        {"PLAIN.COM", kStartedError, 0},
        {"/bin/false", kStartedError, 1},
        {"MISSING.EXE", kFileNotFoundError, 0},
        {"MISSING", kFileNotFoundError, 0},
        {"NODIR\\HELPER.BAT", kFileNotFoundError, 0},
        {"CLOSED.EXE", kAccessDeniedError, 0},
        {"GARBAGE", kAccessDeniedError, 0},
        {"FOLDER.EXE", kAccessDeniedError, 0},
    };
    for (const Case& c : cases) {
        const DosRunResult result = DosRunProgram(c.program, "KAV");
        EXPECT_EQ(result.startError, c.startError) << c.program;
        EXPECT_EQ(result.exitWord, c.exitWord) << c.program;
    }
}

TEST_F(DosProcessTest, ProgramsGetTempWhenItIsUnset) {
    unsetenv("TEMP");
    setenv("TMPDIR", root.c_str(), 1);
    MakeProgram("temp", "printf '%s' \"$TEMP\" > \"$TEMP/KAV\\$\\$\\$\\$\\$.TMP\"");
    const DosRunResult result = DosRunProgram("TEMP.EXE", "KAV");
    EXPECT_EQ(result.startError, kStartedError);
    EXPECT_EQ(result.exitWord, 0);
    EXPECT_EQ(ReadHostFile("KAV$$$$$.TMP"), root);
}

// Each word reaches the program as it was written, with no shell and no
// quoting rule of the host between: on Windows the words travel in one
// quoted command line that the program's C runtime splits again.
TEST_F(DosProcessTest, ProgramGetsEveryWordAsWritten) {
    CopyHelper();
    setenv("RUN_HELPER_ARGS", (root + "/args.txt").c_str(), 1);
    setenv("RUN_HELPER_SELF", (root + "/self.txt").c_str(), 1);
    const DosRunResult result = DosRunProgram(
        "HELPER.EXE", "KAV a\"b c:\\dir\\ back\\\\\"q $(x) ; & | < > ^ %PATH% 'q' `x` * \\\\");
    EXPECT_EQ(result.startError, kStartedError);
    EXPECT_EQ(result.exitWord, 0);
    const std::vector<std::string> expected = {
        "KAV", "a\"b", "c:\\dir\\", "back\\\\\"q", "$(x)", ";",   "&", "|",
        "<",   ">",    "^",         "%PATH%",      "'q'",  "`x`", "*", "\\\\"};
    EXPECT_EQ(HelperArguments(), expected);
    // Its own path as the host writes it (backslashes on Windows).
    std::ifstream self(root + "/self.txt", std::ios::binary);
    const std::string selfPath((std::istreambuf_iterator<char>(self)), {});
    EXPECT_EQ(selfPath, HostNativeForm(root + "/helper.exe"));
    // A letter of the script's code page (0xA5, a with ogonek) leaves the
    // other words whole.
    ASSERT_EQ(DosRunProgram("HELPER.EXE", "KAV \xA5x y").startError, kStartedError);
    const std::vector<std::string> words = HelperArguments();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "KAV");
    EXPECT_EQ(words[2], "y");
}

// Exit codes read the same on every host; a program that the watch ends
// gives the word of a killed program (0x109, SIGKILL on Linux).
TEST_F(DosProcessTest, HelperExitCodesAndAStoppedProgram) {
    CopyHelper();
    struct Case {
        const char* code;
        uint16_t exitWord;
    };
    const Case cases[] = {
        {"0", 0},
        {"3", 3},
        {"255", 255},
#ifdef _WIN32
        // Beyond a byte: a program that did not end by itself, never a success.
        {"256", 0x100},
        {"3221225477", 0x105},
#endif
    };
    for (const Case& c : cases) {
        setenv("RUN_HELPER_EXIT", c.code, 1);
        const DosRunResult result = DosRunProgram("HELPER.EXE", "KAV");
        EXPECT_EQ(result.startError, kStartedError) << c.code;
        EXPECT_EQ(result.exitWord, c.exitWord) << c.code;
    }
    unsetenv("RUN_HELPER_EXIT");
    setenv("RUN_HELPER_SLEEP", "30", 1);
    const DosRunResult stopped = DosRunProgram("HELPER.EXE", "KAV", [] { return true; });
    EXPECT_EQ(stopped.startError, kStartedError);
    EXPECT_EQ(stopped.exitWord, 0x109);
}

// What cannot run as a program, on any host: a batch file needs a shell,
// which is never started, so it cannot be executed and does not run.
TEST_F(DosProcessTest, WhatIsNoProgramIsNotStarted) {
    MakeFile("run.bat", "@echo off\r\necho ran > ran.txt\r\n");
    MakeFile("garbage.exe", "not a program");
    MakeDirectory("folder.exe");
    struct Case {
        const char* program;
        uint16_t startError;
    };
    const Case cases[] = {
        {"RUN.BAT", kAccessDeniedError},        {"GARBAGE.EXE", kAccessDeniedError},
        {"FOLDER.EXE", kAccessDeniedError},     {"MISSING.EXE", kFileNotFoundError},
        {"NODIR\\RUN.BAT", kFileNotFoundError},
    };
    for (const Case& c : cases) {
        const DosRunResult result = DosRunProgram(c.program, "KAV");
        EXPECT_EQ(result.startError, c.startError) << c.program;
        EXPECT_EQ(result.exitWord, 0) << c.program;
    }
    EXPECT_FALSE(HostExists("ran.txt"));
}

}  // namespace
