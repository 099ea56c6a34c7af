/*
 * Checks the DOS file search against a real host directory: which names a pattern and an attribute
 * mask let through, in what order, and with what size, attributes and time. The fixture fills the
 * directory with mixed-case, hidden and read-only files, and a helper runs each search to its end
 * and returns the names for comparison with an exact list. Expected lists are in byte order, upper
 * case before lower, with "." and ".." in front. The last test needs no directory and checks the
 * packed time format alone.
 */
#include "dos/dos_find.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_time.h"
#include "dos_fixture.h"

namespace {

using Names = std::vector<std::string>;

class DosFindTest : public DosDirectoryTest {
  protected:
    void SetUp() override {
        DosDirectoryTest::SetUp();
        // Each file holds five bytes, the size EntryDetails expects. Names differ in letter case
        // so that patterns must match without regard to it, and "sub" comes into being only
        // through its inner file.
        for (const char* name : {"save1.sav", "SAVE2.SAV", "save.dat", "save1.dat", "save12.dat",
                                 "readme", ".hidden", "ro.dat", "sub/inner.dat"}) {
            MakeFile(name, "12345");
        }
        namespace fs = std::filesystem;
        // All three write bits go, so that the entry reports kDosReadOnly. This must follow
        // MakeFile, which has to write the contents first.
        fs::permissions(root + "/ro.dat",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // Hidden by its name on POSIX, by this attribute on Windows.
        DosSetAttributes(".hidden", kDosHidden);
    }

    // Collects names in the order the search yields them, without sorting, so callers check the
    // order too. A pattern that finds nothing gives an empty list. The folder, when given, goes to
    // the first call only; later steps need just the search state.
    std::vector<std::string> Listing(const std::string& pattern, uint8_t mask,
                                     DosFindOnly only = DosFindOnly::Any,
                                     DosListedFolder* folder = nullptr) {
        std::vector<std::string> names;
        DosSearch search;
        DosFindEntry entry;
        for (bool found = DosFindFirst(pattern, mask, search, entry, only, folder); found;
             found = DosFindNext(search, entry)) {
            names.push_back(entry.name);
        }
        return names;
    }
};

TEST_F(DosFindTest, MasksAndAttributeFilter) {
    const uint8_t all = kDosDirectory | kDosHidden | kDosSystem;
    struct Case {
        std::string pattern;
        uint8_t mask;
        Names names;
    };
    // "?" stands for exactly one character here: "SAVE?.DAT" finds save1.dat but neither save.dat
    // nor save12.dat. "*.*" also finds readme, which has no extension. The mask adds hidden
    // entries and directories to the plain files, and a path ending in a backslash has no name to
    // match and finds nothing.
    const Case cases[] = {
        {"*.SAV", 0, {"SAVE2.SAV", "save1.sav"}},
        {"SAVE?.DAT", 0, {"save1.dat"}},
        {"save*.d?t", 0, {"save.dat", "save1.dat", "save12.dat"}},
        {"README.*", 0, {"readme"}},
        {"*.*",
         0,
         {"SAVE2.SAV", "readme", "ro.dat", "save.dat", "save1.dat", "save1.sav", "save12.dat"}},
        {"*.*",
         all,
         {".", "..", ".hidden", "SAVE2.SAV", "readme", "ro.dat", "save.dat", "save1.dat",
          "save1.sav", "save12.dat", "sub"}},
        {"*",
         kDosDirectory,
         {".", "..", "SAVE2.SAV", "readme", "ro.dat", "save.dat", "save1.dat", "save1.sav",
          "save12.dat", "sub"}},
        {"SUB\\*.*", 0, {"inner.dat"}},
        {"SUB\\*.*", kDosDirectory, {".", "..", "inner.dat"}},
        {"NOPE.*", all, {}},
        {"SUB\\", all, {}},
        {"MISSING\\*.*", all, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Listing(c.pattern, c.mask), c.names) << c.pattern << " mask " << int(c.mask);
    }
}

TEST_F(DosFindTest, Utf8HostNamesAreListedInTheCodePage) {
    MakeFile("u/n\xC3\xB3\xC5\xBC.dat");  // nóż.dat
    MakeFile("u/\xE2\x82\xACuro.dat");    // €uro.dat
    MakeFile("u/abc.dat");
    // The mask's "?" is one character however many bytes the host spends.
    EXPECT_EQ(Listing("U\\*.*", 0), (Names{"?uro.dat", "abc.dat", "n\xA2\xBE.dat"}));
    EXPECT_EQ(Listing("U\\N??.DAT", 0), (Names{"n\xA2\xBE.dat"}));
    // The pattern's "?" matches the "?" that stands in the listing for the euro sign.
    EXPECT_EQ(Listing("U\\?URO.*", 0), (Names{"?uro.dat"}));
}

TEST_F(DosFindTest, EntryDetails) {
    struct tm local = {};
    local.tm_year = 2001 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 7;
    // A negative value lets mktime work out whether daylight saving applies, so the hour stays 4
    // in any time zone.
    local.tm_isdst = -1;
    ASSERT_TRUE(SetModified(root + "/save.dat", mktime(&local), 0));

    DosSearch search;
    DosFindEntry entry;
    ASSERT_TRUE(DosFindFirst("SAVE.DAT", 0, search, entry));
    EXPECT_EQ(entry.name, "save.dat");
    EXPECT_EQ(entry.size, 5u);
    EXPECT_EQ(entry.attributes, 0);
    const DosDateTime time = DosUnpackTime(entry.time);
    EXPECT_EQ(time.year, 2001);
    EXPECT_EQ(time.month, 2);
    EXPECT_EQ(time.day, 3);
    EXPECT_EQ(time.hour, 4);
    EXPECT_EQ(time.minute, 5);
    // Packed seconds count in twos: 7 is stored as 3 and comes back as 6.
    EXPECT_EQ(time.second, 6);
    EXPECT_FALSE(DosFindNext(search, entry));

    ASSERT_TRUE(DosFindFirst("RO.DAT", 0, search, entry));
    EXPECT_EQ(entry.attributes, kDosReadOnly);
    ASSERT_TRUE(DosFindFirst(".HIDDEN", kDosHidden, search, entry));
    EXPECT_EQ(entry.attributes, kDosHidden);
    ASSERT_TRUE(DosFindFirst("..", kDosDirectory, search, entry));
    EXPECT_EQ(entry.attributes, kDosDirectory);
}

TEST_F(DosFindTest, NoDotEntriesInADriveRoot) {
    // The setting must be in place before DosPathsStartup reads it; the test directory then
    // becomes the root of C:.
    setenv("HALVANE_DRIVES", ("C=" + root).c_str(), 1);
    DosPathsStartup();
    // Dot entries would sort to the front, so the first name alone shows that there are none.
    EXPECT_EQ(Listing("C:\\*.*", kDosDirectory).front(), "SAVE2.SAV");
    EXPECT_EQ(Listing("C:\\SUB\\*.*", kDosDirectory), (Names{".", "..", "inner.dat"}));
}

TEST_F(DosFindTest, OnlyFilesOrOnlyDirectoriesAndAFolderListedOnceForSeveralMasks) {
    const uint8_t all = kDosDirectory | kDosHidden | kDosSystem;
    MakeDirectory(".cfg");
#ifndef _WIN32
    // Links tell their kind only when looked at.
    std::filesystem::create_directory_symlink(root + "/sub", root + "/to-sub");
    std::filesystem::create_symlink(root + "/save.dat", root + "/to-save.dat");
    std::filesystem::create_symlink(root + "/nowhere", root + "/to-nowhere.dat");
    const Names links = {"to-nowhere.dat", "to-save.dat"};
    const Names linkDirs = {"to-sub"};
#else
    const Names links, linkDirs;
#endif
    // Adds the links and restores the expected order, leaving a leading "." and ".." in place.
    auto with = [](Names names, const Names& more) {
        names.insert(names.end(), more.begin(), more.end());
        std::sort(names.begin() + (names.size() > 2 && names[0] == "." ? 2 : 0), names.end());
        return names;
    };
    // The kind filter only narrows what the mask admits: directories alone with mask 0 give
    // nothing. A link counts as what it leads to, and one that leads nowhere as a file.
    struct Case {
        std::string pattern;
        uint8_t mask;
        DosFindOnly only;
        Names names;
    } cases[] = {
        {"*.*", all, DosFindOnly::Directories, with({".", "..", ".cfg", "sub"}, linkDirs)},
        {"*.*", 0, DosFindOnly::Directories, {}},
        {"*.*", all, DosFindOnly::Files,
         with({".hidden", "SAVE2.SAV", "readme", "ro.dat", "save.dat", "save1.dat", "save1.sav",
               "save12.dat"},
              links)},
        {"*.DAT", 0, DosFindOnly::Files,
         with({"ro.dat", "save.dat", "save1.dat", "save12.dat"}, links)},
        {"S*",
         kDosDirectory,
         DosFindOnly::Any,
         {"SAVE2.SAV", "save.dat", "save1.dat", "save1.sav", "save12.dat", "sub"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listing(c.pattern, c.mask, c.only), c.names) << c.pattern << " " << int(c.only);

    // One listing serves every mask of its folder; another folder's
    // pattern lists that folder, and the next one of the first lists it again.
    DosListedFolder folder;
    EXPECT_EQ(Listing("*.SAV", 0, DosFindOnly::Files, &folder), (Names{"SAVE2.SAV", "save1.sav"}));
    MakeFile("late.sav");  // not in the listing already made
    EXPECT_EQ(Listing("*.*", all, DosFindOnly::Directories, &folder),
              with({".", "..", ".cfg", "sub"}, linkDirs));
    EXPECT_EQ(Listing("*.SAV", 0, DosFindOnly::Files, &folder), (Names{"SAVE2.SAV", "save1.sav"}));
    EXPECT_EQ(Listing("SUB\\*.*", all, DosFindOnly::Any, &folder), (Names{".", "..", "inner.dat"}));
    EXPECT_EQ(Listing("*.SAV", 0, DosFindOnly::Files, &folder),
              (Names{"SAVE2.SAV", "late.sav", "save1.sav"}));
}

TEST(DosPackedTime, PacksAndUnpacks) {
    const DosDateTime time = {2024, 12, 31, 23, 59, 58};
    const uint32_t packed = DosPackTime(time);
    // Years count from 1980, so 2024 is stored as 44; the date half is 0x599F and the time half,
    // with 58 seconds as 29, is 0xBF7D.
    EXPECT_EQ(packed >> 16, (44u << 9) | (12u << 5) | 31u);
    EXPECT_EQ(packed & 0xFFFF, (23u << 11) | (59u << 5) | 29u);
    const DosDateTime back = DosUnpackTime(packed);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.second, 58);
    // Host time 0 lies around the start of 1970, before the first year the format can hold, and is
    // raised to 1980.
    EXPECT_EQ(DosUnpackTime(DosPackHostTime(0)).year, 1980);
}

}  // namespace
