#include "dos/dos_file.h"

#include <filesystem>
#include <string>

#include "dos/name_check.h"
#include "dos/own_temporary.h"
#include "dos/probe_writable.h"
#include "dos_fixture.h"

namespace {

using DosFileTest = DosDirectoryTest;

TEST_F(DosFileTest, CreateWriteReadSeekAndSize) {
    DosFile file;
    ASSERT_TRUE(DosCreate("SAVE.DAT", file));
    ASSERT_TRUE(DosWrite(file, "abcdef", 6));
    uint32_t value = 0;
    ASSERT_TRUE(DosPosition(file, value));
    EXPECT_EQ(value, 6u);
    EXPECT_TRUE(DosEof(file));
    ASSERT_TRUE(DosSeek(file, 2));
    EXPECT_FALSE(DosEof(file));
    char buffer[8] = {};
    uint32_t done = 0;
    ASSERT_TRUE(DosRead(file, buffer, 8, done));
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(buffer, done), "cdef");
    // A short read fails where the whole count is asked for.
    ASSERT_TRUE(DosSeek(file, 4));
    EXPECT_FALSE(DosRead(file, buffer, 3));
    // Past the end is a valid position; the size stays.
    ASSERT_TRUE(DosSeek(file, 100));
    ASSERT_TRUE(DosSize(file, value));
    EXPECT_EQ(value, 6u);
    ASSERT_TRUE(DosPosition(file, value));
    EXPECT_EQ(value, 100u);
    EXPECT_TRUE(DosClose(file));
    EXPECT_FALSE(DosClose(file));
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abcdef");
}

TEST_F(DosFileTest, OpenFindsHostNamesInAnyCase) {
    MakeFile("save.dat", "xyz");
    MakeFile("lists/units.lst", "1");
    DosFile file;
    ASSERT_TRUE(DosOpen("SAVE.DAT", DosAccess::ReadOnly, file));
    char buffer[3];
    EXPECT_TRUE(DosRead(file, buffer, 3));
    EXPECT_TRUE(DosClose(file));
    ASSERT_TRUE(DosOpen("LISTS\\UNITS.LST", DosAccess::ReadWrite, file));
    EXPECT_TRUE(DosClose(file));
    EXPECT_FALSE(DosOpen("MISSING.DAT", DosAccess::ReadOnly, file));
    EXPECT_FALSE(DosIsOpen(file));
    EXPECT_FALSE(DosOpen("LISTS", DosAccess::ReadOnly, file));
}

// The host would cut "BIG<NUL>.DAT" to "BIG": such a name names no file, in
// every service that takes a path.
TEST_F(DosFileTest, ANameWithAZeroByteNamesNoFile) {
    using namespace std::string_literals;
    MakeFile("BIG", "big bytes");
    MakeDirectory("SUB");
    const std::string name = "BIG\0.DAT"s;
    DosFile file;
    EXPECT_FALSE(DosOpen(name, DosAccess::ReadWrite, file));
    EXPECT_FALSE(DosCreate(name, file));
    EXPECT_FALSE(DosCreateNew(name, file));
    EXPECT_FALSE(DosErase(name));
    EXPECT_FALSE(DosRename(name, "OTHER"));
    EXPECT_FALSE(DosRename("BIG", name));
    uint8_t attributes = 0;
    EXPECT_FALSE(DosGetAttributes(name, attributes));
    EXPECT_FALSE(DosSetAttributes(name, kDosReadOnly));
    EXPECT_FALSE(DosChangeDirectory("SUB\0X"s));
    std::string host;
    EXPECT_FALSE(ResolveDosPath("\0"s, host));
    EXPECT_FALSE(DosIsOpen(file));
    EXPECT_EQ(ReadHostFile("BIG"), "big bytes");
    EXPECT_FALSE(HostExists("OTHER"));
    const auto rights = std::filesystem::status(root + "/BIG").permissions();
    EXPECT_NE(rights & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

// POSIX only: skipped on Windows (tests/windows-skips.txt).
TEST_F(DosFileTest, CreateReplacesButNotReadOnly) {
    MakeFile("old.dat", "old content");
    DosFile file;
    ASSERT_TRUE(DosCreate("OLD.DAT", file));
    EXPECT_TRUE(DosClose(file));
    EXPECT_EQ(ReadHostFile("old.dat"), "");
    EXPECT_FALSE(HostExists("OLD.DAT"));

    // A swap file left read-only by a run that was cut off.
    ASSERT_TRUE(DosSetAttributes("OLD.DAT", kDosReadOnly | kDosHidden | kDosSystem));
    uint8_t attributes = 0;
    ASSERT_TRUE(DosGetAttributes("old.dat", attributes));
    EXPECT_EQ(attributes, kDosReadOnly);
    EXPECT_FALSE(DosCreate("OLD.DAT", file));
    EXPECT_FALSE(DosOpen("OLD.DAT", DosAccess::ReadWrite, file));
    EXPECT_TRUE(DosOpen("OLD.DAT", DosAccess::ReadOnly, file));
    EXPECT_TRUE(DosClose(file));
    EXPECT_FALSE(DosErase("OLD.DAT"));
    ASSERT_TRUE(DosSetAttributes("OLD.DAT", 0));
    EXPECT_TRUE(DosErase("OLD.DAT"));
    EXPECT_FALSE(HostExists("old.dat"));
    EXPECT_FALSE(DosErase("OLD.DAT"));
    EXPECT_FALSE(DosSetAttributes("OLD.DAT", 0));
}

TEST_F(DosFileTest, CopyCarriesItsSourceTimeExactly) {
    MakeFile("source.dat", "1");
    ASSERT_TRUE(SetModified(root + "/source.dat", 1000000123, 456700));
    DosFile source;
    DosFile copy;
    DosFileTime time;
    ASSERT_TRUE(DosOpen("SOURCE.DAT", DosAccess::ReadOnly, source));
    ASSERT_TRUE(DosGetFileTime(source, time));
    ASSERT_TRUE(DosCreate("SOURCE.BAK", copy));
    ASSERT_TRUE(DosWrite(copy, "1", 1));
    ASSERT_TRUE(DosSetFileTime(copy, time));
    EXPECT_TRUE(DosClose(copy));
    EXPECT_TRUE(DosClose(source));
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    ASSERT_TRUE(Modified(root + "/SOURCE.BAK", seconds, nanoseconds));
    EXPECT_EQ(seconds, 1000000123);
    EXPECT_EQ(nanoseconds, 456700);

    // A packed time alone is taken as local time, to two seconds.
    DosFile other;
    ASSERT_TRUE(DosCreate("OTHER.DAT", other));
    DosFileTime packedOnly;
    packedOnly.packed = time.packed;
    ASSERT_TRUE(DosSetFileTime(other, packedOnly));
    DosFileTime back;
    ASSERT_TRUE(DosGetFileTime(other, back));
    EXPECT_EQ(back.packed, time.packed);
    EXPECT_TRUE(DosClose(other));
}

TEST_F(DosFileTest, ProbeWritable) {
    EXPECT_TRUE(ProbeWritable());
    EXPECT_FALSE(HostExists("KAV.TMP"));
    // A file of the probe's name (here the game file, in other letter case)
    // is neither replaced nor erased.
    MakeFile("kav.tmp", "GAMEDATA");
    EXPECT_TRUE(ProbeWritable());
    EXPECT_EQ(ReadHostFile("kav.tmp"), "GAMEDATA");
    EXPECT_FALSE(HostExists("KAV0.TMP"));
    std::filesystem::remove(root + "/kav.tmp");
    // A current directory that has been removed takes no file, even for root.
    MakeDirectory("gone");
    ASSERT_TRUE(DosChangeDirectory("GONE"));
    std::filesystem::remove(root + "/gone");
    EXPECT_FALSE(ProbeWritable());
}

// The name check tells the file a handle has open from whatever its name
// leads to now; a handle the host could tell no identity for at its open is
// told by the look at the name alone, and one without a device by its index.
TEST_F(DosFileTest, TheNameCheckTellsTheOpenFileFromWhatItsNameLeadsTo) {
    const DosFile closed;
    EXPECT_FALSE(DosStillNamed(closed));
    EXPECT_FALSE(DosNamedAsOpened(closed));

    MakeFile("GAME.DAT", "game");
    DosFile game;
    ASSERT_TRUE(DosOpen("GAME.DAT", DosAccess::ReadWrite, game));
    ASSERT_NE(game.openedIndex, 0u);
    EXPECT_TRUE(DosStillNamed(game));
    EXPECT_TRUE(DosNamedAsOpened(game));
    const uint64_t device = game.openedDevice;
    game.openedDevice = 0;
    EXPECT_TRUE(DosNamedAsOpened(game));
    game.openedDevice = device + 1;
    EXPECT_FALSE(DosNamedAsOpened(game));
    game.openedDevice = device;
    game.openedIndex += 1;
    EXPECT_FALSE(DosNamedAsOpened(game));
    EXPECT_TRUE(DosStillNamed(game));
    EXPECT_TRUE(DosClose(game));

    // An own temporary file is made with no identity noted.
    DosFile own;
    std::string ownName;
    ASSERT_TRUE(DosCreateOwnTemporary("GAME.DAT", own, ownName));
    ASSERT_EQ(own.openedIndex, 0u);
    EXPECT_TRUE(DosNamedAsOpened(own));
#ifndef _WIN32
    // Erased under the handle, then another file put at its name.
    std::filesystem::remove(ownName);
    EXPECT_FALSE(DosStillNamed(own));
    EXPECT_FALSE(DosNamedAsOpened(own));
    std::filesystem::copy_file(root + "/GAME.DAT", ownName);
    EXPECT_FALSE(DosStillNamed(own));
    EXPECT_FALSE(DosNamedAsOpened(own));
#endif
    EXPECT_TRUE(DosClose(own));
}

// A lock is taken only on a file that is there and that no run holds.
TEST_F(DosFileTest, ALockIsTakenOnlyOnAFileThereAndFree) {
    DosFile held, other;
    EXPECT_FALSE(DosTakeLock("NONE.DAT", held));
    EXPECT_FALSE(DosIsOpen(held));
    MakeFile("GAME.DAT", "game");
    ASSERT_TRUE(DosTakeLock("GAME.DAT", held));
    EXPECT_TRUE(DosIsOpen(held));
    EXPECT_FALSE(DosTakeLock("GAME.DAT", other));
    EXPECT_FALSE(DosIsOpen(other));
    EXPECT_TRUE(DosClose(held));
    ASSERT_TRUE(DosTakeLock("GAME.DAT", other));
    EXPECT_TRUE(DosClose(other));
}

}  // namespace
