/*
 * Checks how variables are looked up the DOS way through DosGetEnv and what environment a started
 * program receives from ChildEnvironment. The tests change the real environment of the test
 * process, so the fixture copies the temporary-directory variables before each test and restores
 * them after it. In between, a test sets its variables, then compares the looked-up value with the
 * entries meant for a child, which may differ in form for the same directory.
 */
#include "dos/dos_environment.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "dos/dos_path.h"
#include "dos_fixture.h"
#include "values/text_fields.h"

namespace {

// Keeps the variables a test changes and puts them back afterwards.
class DosEnvironmentTest : public DosDirectoryTest {
  protected:
    void SetUp() override {
        DosDirectoryTest::SetUp();
        for (const char* name : kKept) {
            // A copy is kept because a later setenv may invalidate getenv's pointer. An unset
            // variable stays apart from an empty one, so TearDown can unset it again.
            const char* value = getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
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
        // Names the tests make up are simply removed; a test that changes another variable must
        // add it here or to kKept.
        unsetenv("HalvaneMixed");
        unsetenv("HALVANE_LONG");
        DosDirectoryTest::TearDown();
    }
    // Compares whole NAME=value entries and wants exactly one, so a duplicate fails just as a
    // missing one does.
    bool ChildHas(const std::string& variable, std::string_view temp = {}) {
        const std::vector<std::string> environment = ChildEnvironment(temp);
        return std::count(environment.begin(), environment.end(), variable) == 1;
    }
    // How many variables of the name (upper case) the child gets.
    size_t ChildCount(std::string_view name, std::string_view temp) {
        size_t count = 0;
        for (const std::string& entry : ChildEnvironment(temp))
            count += UpperText(std::string_view(entry).substr(0, entry.find('='))) == name;
        return count;
    }

    static constexpr const char* kKept[] = {"TEMP", "TMPDIR", "TMP"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DosEnvironmentTest, NamesInUpperCaseAndValuesCut) {
    setenv("HalvaneMixed", "value", 1);
    EXPECT_EQ(DosGetEnv("halvanemixed"), "value");
    EXPECT_EQ(DosGetEnv("HALVANE_MISSING"), "");
    // 300 characters go in and the first 255 come back.
    setenv("HALVANE_LONG", std::string(300, 'x').c_str(), 1);
    EXPECT_EQ(DosGetEnv("HALVANE_LONG"), std::string(255, 'x'));
}

TEST_F(DosEnvironmentTest, TempAsSetIsNotCut) {
    // At least 302 characters, well past the 255 at which the other value was cut.
    const std::string longPath = root + "/" + std::string(200, 'T') + "/" + std::string(100, 'u');
    setenv("TEMP", longPath.c_str(), 1);
    EXPECT_EQ(DosGetEnv("temp"), longPath);
    EXPECT_TRUE(ChildHas("TEMP=" + longPath));
}

// A program's own folder is its TEMP, and its TMP where the runner has one.
TEST_F(DosEnvironmentTest, AProgramsOwnFolderIsItsTempAndTmp) {
    const std::string own = root + "/own";
    const std::string shown = HostShownPath(own);
    for (const bool tmpSet : {true, false}) {
        setenv("TEMP", root.c_str(), 1);
        if (tmpSet) {
            setenv("TMP", root.c_str(), 1);
        } else {
            unsetenv("TMP");
        }
        EXPECT_TRUE(ChildHas("TEMP=" + shown, own)) << tmpSet;
        EXPECT_EQ(ChildCount("TEMP", own), 1u) << tmpSet;
        EXPECT_EQ(ChildHas("TMP=" + shown, own), tmpSet) << tmpSet;
        EXPECT_EQ(ChildCount("TMP", own), tmpSet ? 1u : 0u) << tmpSet;
        // Without a folder of its own the program's TMP is the runner's.
        EXPECT_EQ(ChildCount("TMP", {}), tmpSet ? 1u : 0u) << tmpSet;
        EXPECT_FALSE(ChildHas("TMP=" + shown)) << tmpSet;
    }
}

// POSIX only: skipped on Windows (tests/windows-skips.txt).
TEST_F(DosEnvironmentTest, TempUnsetOrEmptyIsTheHostTemporaryDirectory) {
    for (const bool empty : {false, true}) {
        if (empty) {
            setenv("TEMP", "", 1);
        } else {
            unsetenv("TEMP");
        }
        // The trailing slash is deliberate: the DOS form comes back without it, while the child's
        // entry keeps it.
        setenv("TMPDIR", (root + "/").c_str(), 1);
        EXPECT_EQ(DosGetEnv("TEMP"), HostToDosPath(root)) << empty;
        EXPECT_EQ(DosGetEnv("TEMP").substr(0, 3), "C:\\") << empty;
        // Started programs get the same directory as a host path.
        EXPECT_TRUE(ChildHas("TEMP=" + root + "/")) << empty;
        EXPECT_FALSE(ChildHas("TEMP=")) << empty;
        // With TMPDIR gone too, the lookup falls back to /tmp, shown as C:\tmp.
        unsetenv("TMPDIR");
        EXPECT_EQ(DosGetEnv("TEMP"), "C:\\tmp") << empty;
        EXPECT_TRUE(ChildHas("TEMP=/tmp")) << empty;
    }
}

}  // namespace
