#include "dos/dos_process.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>
#include <string>

#include "dos_fixture.h"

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

    static constexpr const char* kKept[] = {"TEMP", "TMPDIR"};
    std::optional<std::string> saved[2];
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

}  // namespace
