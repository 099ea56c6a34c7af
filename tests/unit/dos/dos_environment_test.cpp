/*
 * Sets real host variables with setenv, then checks what DosGetEnv returns for them and, for TEMP,
 * which entry ChildEnvironment gives to started programs. The environment belongs to the whole
 * process, so the fixture saves TEMP and TMPDIR before each test and restores them after it.
 */
#include "dos/dos_environment.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "dos_fixture.h"

namespace {

// Keeps the variables a test changes and puts them back afterwards.
class DosEnvironmentTest : public DosDirectoryTest {
  protected:
    void SetUp() override {
        DosDirectoryTest::SetUp();
        for (const char* name : kKept) {
            const char* value = getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so
            // TearDown can unset it again. The text is copied because a later setenv may
            // invalidate getenv's pointer.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // Relies on SetUp having pushed one entry per name in the order of kKept.
        for (size_t i = 0; i < std::size(kKept); ++i) {
            if (saved[i]) {
                setenv(kKept[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kKept[i]);
            }
        }
        unsetenv("HalvaneMixed");
        unsetenv("HALVANE_LONG");
        DosDirectoryTest::TearDown();
    }
    bool ChildHas(const std::string& variable) {
        const std::vector<std::string> environment = ChildEnvironment();
        // Exactly one match is asked for, so a doubled entry fails as a missing one does.
        return std::count(environment.begin(), environment.end(), variable) == 1;
    }

    static constexpr const char* kKept[] = {"TEMP", "TMPDIR"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DosEnvironmentTest, NamesInUpperCaseAndValuesCut) {
    setenv("HalvaneMixed", "value", 1);
    EXPECT_EQ(DosGetEnv("halvanemixed"), "value");
    EXPECT_EQ(DosGetEnv("HALVANE_MISSING"), "");
    setenv("HALVANE_LONG", std::string(300, 'x').c_str(), 1);
    EXPECT_EQ(DosGetEnv("HALVANE_LONG"), std::string(255, 'x'));
}

TEST_F(DosEnvironmentTest, TempAsSetIsNotCut) {
    // Over 300 characters, so a cut to 255 would show.
    const std::string longPath = root + "/" + std::string(200, 'T') + "/" + std::string(100, 'u');
    setenv("TEMP", longPath.c_str(), 1);
    EXPECT_EQ(DosGetEnv("temp"), longPath);
    EXPECT_TRUE(ChildHas("TEMP=" + longPath));
}

// POSIX only: skipped on Windows (tests/windows-skips.txt).
TEST_F(DosEnvironmentTest, TempUnsetOrEmptyIsTheHostTemporaryDirectory) {
    for (const bool empty : {false, true}) {
        if (empty) {
            setenv("TEMP", "", 1);
        } else {
            unsetenv("TEMP");
        }
        setenv("TMPDIR", (root + "/").c_str(), 1);
        // The slash at the end of TMPDIR is gone from the DOS form, while the child's entry below
        // keeps it.
        EXPECT_EQ(DosGetEnv("TEMP"), HostToDosPath(root)) << empty;
        EXPECT_EQ(DosGetEnv("TEMP").substr(0, 3), "C:\\") << empty;
        // Started programs get the same directory as a host path.
        EXPECT_TRUE(ChildHas("TEMP=" + root + "/")) << empty;
        EXPECT_FALSE(ChildHas("TEMP=")) << empty;
        unsetenv("TMPDIR");
        EXPECT_EQ(DosGetEnv("TEMP"), "C:\\tmp") << empty;
        EXPECT_TRUE(ChildHas("TEMP=/tmp")) << empty;
    }
}

}  // namespace
