// What the file services do on Windows where the host differs from POSIX.
#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/dos_environment.h"
#include "dos/dos_file.h"
#include "dos/dos_find.h"
#include "dos/dos_path.h"
#include "dos/name_check.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"

namespace {

using DosWindowsTest = DosDirectoryTest;

// Gives a host path the backslashes that Windows settings are written with: "C:/t/d" becomes
// "C:\t\d".
std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST_F(DosWindowsTest, AttributesAreTheHostsOwn) {
    MakeFile("a.dat", "data");
    ASSERT_TRUE(DosSetAttributes("A.DAT", kDosReadOnly | kDosHidden | kDosSystem));
    const DWORD host = GetFileAttributesW(HostFsPath(root + "/a.dat").c_str());
    // Windows may set further bits on a new file, such as the archive bit, so only these three are
    // compared.
    constexpr DWORD kBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    EXPECT_EQ(host & kBits, kBits);
    uint8_t attributes = 0;
    ASSERT_TRUE(DosGetAttributes("a.dat", attributes));
    EXPECT_EQ(attributes, kDosReadOnly | kDosHidden | kDosSystem);

    // Listed only when the mask asks for hidden and system entries.
    DosSearch search;
    DosFindEntry entry;
    // The file is both hidden and system, so a mask with just one of the two bits does not find
    // it, and the folder holds nothing else.
    EXPECT_FALSE(DosFindFirst("*.*", kDosHidden, search, entry));
    ASSERT_TRUE(DosFindFirst("A.DAT", kDosHidden | kDosSystem, search, entry));
    EXPECT_EQ(entry.attributes, kDosReadOnly | kDosHidden | kDosSystem);

    DosFile file;
    // Read-only blocks writing, replacing and erasing. The content is read afterwards because a
    // refused create must not have emptied the file.
    EXPECT_FALSE(DosOpen("A.DAT", DosAccess::ReadWrite, file));
    EXPECT_FALSE(DosCreate("A.DAT", file));
    EXPECT_FALSE(DosErase("A.DAT"));
    EXPECT_EQ(ReadHostFile("a.dat"), "data");
    // Drops the read-only bit, which would make the create below fail, and leaves the file hidden.
    ASSERT_TRUE(DosSetAttributes("A.DAT", kDosHidden));
    // A hidden file is replaced by a plain one.
    ASSERT_TRUE(DosCreate("A.DAT", file));
    EXPECT_TRUE(DosClose(file));
    ASSERT_TRUE(DosGetAttributes("A.DAT", attributes));
    EXPECT_EQ(attributes, 0);
    EXPECT_TRUE(DosErase("A.DAT"));
    EXPECT_FALSE(HostExists("a.dat"));
}

TEST_F(DosWindowsTest, NamesInAnyCaseShowTheHostsCase) {
    MakeFile("Games/Save.Dat", "xyz");
    std::string hostPath;
    ASSERT_TRUE(ResolveDosPath("GAMES\\SAVE.DAT", hostPath));
    EXPECT_EQ(hostPath, root + "/Games/Save.Dat");
    DosFile file;
    ASSERT_TRUE(DosOpen("games/save.dat", DosAccess::ReadWrite, file));
    EXPECT_TRUE(DosClose(file));
    ASSERT_TRUE(DosChangeDirectory("GAMES"));
    EXPECT_EQ(DosCurrentDirectory(), HostToDosPath(root) + "\\Games\\");
    // A name the host would take as a mask, or cut, names no file of another name.
    ASSERT_TRUE(ResolveDosPath("SAVE.DA?", hostPath));
    // Taken as a mask, "SAVE.DA?" would match Save.Dat. Instead the path resolves with the last
    // name as written, below the folder in the host's case, and the open then fails.
    EXPECT_EQ(hostPath, root + "/Games/SAVE.DA?");
    EXPECT_FALSE(DosOpen("SAVE.DA?", DosAccess::ReadOnly, file));
}

TEST_F(DosWindowsTest, CodePageNamesAndNamesTheHostWouldChange) {
    MakeFile("n\xC3\xB3\xC5\xBC.dat", "utf8");  // nóż.dat
    MakeFile("\xE2\x82\xACuro.txt");            // €uro.txt: no € in the code page
    MakeDirectory("d");
    std::string hostPath;
    ASSERT_TRUE(ResolveDosPath("N\xA2\xBE.DAT", hostPath));
    EXPECT_EQ(hostPath, root + "/n\xC3\xB3\xC5\xBC.dat");
    ASSERT_TRUE(ResolveDosPath("?URO.TXT", hostPath));
    EXPECT_EQ(hostPath, root + "/\xE2\x82\xACuro.txt");
    DosFile file;
    ASSERT_TRUE(DosOpen("N\xA2\xBE.DAT", DosAccess::ReadOnly, file));
    EXPECT_TRUE(DosClose(file));
    setenv("HALVANE_DRIVES", ("D=" + Native(root) + "\\d").c_str(), 1);
    DosPathsStartup();
    // A new name in code page 852 is made under the characters it stands
    // for; a host path keeps its UTF-8 names, and takes one that is no
    // UTF-8 as code page 852.
    struct Case {
        std::string dosPath;
        std::string hostName;  // below root
    } made[] = {
        {"D:\\\xA2\xA2.DAT", "d/\xC3\xB3\xC3\xB3.DAT"},
        {root + "/d/\xC3\xB3.DAT", "d/\xC3\xB3.DAT"},
        {root + "/d/\xBE.DAT", "d/\xC5\xBC.DAT"},
    };
    for (const Case& c : made) {
        ASSERT_TRUE(DosCreateNew(c.dosPath, file)) << c.dosPath;
        EXPECT_TRUE(DosClose(file));
        EXPECT_TRUE(HostExists(c.hostName)) << c.dosPath;
        ASSERT_TRUE(ResolveDosPath(c.dosPath, hostPath));
        EXPECT_EQ(hostPath, root + "/" + c.hostName);
    }
    // A stream of another file, a device, names the host cuts.
    for (const char* name : {"D:\\N.DAT:STREAM", "D:\\CON", "D:\\.. \\UP.DAT", "D:\\SAVE. "}) {
        EXPECT_FALSE(DosCreate(name, file)) << name;
        EXPECT_FALSE(DosCreateNew(name, file)) << name;
    }
    EXPECT_FALSE(HostExists("UP.DAT"));
    EXPECT_FALSE(HostExists("d/N.DAT"));
    EXPECT_FALSE(DosOpen("D:\\CON", DosAccess::ReadOnly, file));
}

TEST_F(DosWindowsTest, AFileHeldByAnotherWriterIsAFailedOpen) {
    MakeFile("game.sav", "whole game");
    const HANDLE holder =
        CreateFileW(HostFsPath(root + "/game.sav").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    MakeFile("other.sav", "other");
    DosFile file;
    EXPECT_FALSE(DosOpen("GAME.SAV", DosAccess::ReadWrite, file));
    EXPECT_FALSE(DosOpen("GAME.SAV", DosAccess::ReadOnly, file));
    EXPECT_FALSE(DosCreate("GAME.SAV", file));
    EXPECT_FALSE(DosErase("GAME.SAV"));
    EXPECT_FALSE(DosRename("OTHER.SAV", "GAME.SAV"));
    EXPECT_FALSE(DosIsOpen(file));
    CloseHandle(holder);
    EXPECT_EQ(ReadHostFile("game.sav"), "whole game");
    EXPECT_EQ(ReadHostFile("other.sav"), "other");

    // A game that holds its save for writing, sharing everything: the
    // runner may read it but does not write beside it.
    const HANDLE game =
        CreateFileW(HostFsPath(root + "/game.sav").c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    EXPECT_EQ(DosTryOpen("GAME.SAV", DosAccess::ReadWrite, file), DosOpened::InUse);
    EXPECT_EQ(DosTryCreate("GAME.SAV", file), DosOpened::InUse);
    ASSERT_TRUE(DosOpen("GAME.SAV", DosAccess::ReadOnly, file));
    EXPECT_TRUE(DosClose(file));
    CloseHandle(game);
    EXPECT_EQ(ReadHostFile("game.sav"), "whole game");

    // The runner's game file is shared for reading and renaming, and
    // refused to another writer.
    ASSERT_TRUE(DosOpen("GAME.SAV", DosAccess::ReadWrite, file));
    EXPECT_EQ(ReadHostFile("game.sav"), "whole game");
    const HANDLE writer = CreateFileW(HostFsPath(root + "/game.sav").c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_TRUE(DosRename("GAME.SAV", "MOVED.SAV"));
    EXPECT_TRUE(DosClose(file));
}

TEST_F(DosWindowsTest, DriveLetters) {
    // The root begins with its drive letter, and with no drives set that drive is the current one.
    const char letter = static_cast<char>(toupper(root[0]));
    EXPECT_EQ(DosCurrentDrive(), letter);
    std::string hostPath;
    ASSERT_TRUE(ResolveDosPath(std::string(1, letter) + ":\\", hostPath));
    EXPECT_EQ(hostPath, std::string(1, letter) + ":/");
    // A drive the host has not is no drive.
    const DWORD drives = GetLogicalDrives();
    // Looks from Z down to A for a letter whose bit is clear, bit 0 being A and bit 25 being Z,
    // and tries just the first one found. With every letter in use nothing is checked.
    for (int drive = 25; drive >= 0; --drive) {
        if (drives & (DWORD(1) << drive)) continue;
        EXPECT_FALSE(ResolveDosPath(std::string(1, char('A' + drive)) + ":X", hostPath));
        break;
    }
    // The setting takes Windows roots; "C:\" is then the mapped drive, a
    // host path ("C:/...") stays the host's.
    MakeFile("c/in.dat");
    // C: becomes the folder c, so "C:\IN.DAT" gives root + "/c/in.dat", while "D=/" sets up no
    // drive and D: is refused. The startup call after it makes the new setting count.
    setenv("HALVANE_DRIVES", ("C=" + Native(root) + "\\c;D=/").c_str(), 1);
    DosPathsStartup();
    ASSERT_TRUE(ResolveDosPath("C:\\IN.DAT", hostPath));
    EXPECT_EQ(hostPath, root + "/c/in.dat");
    EXPECT_FALSE(ResolveDosPath("D:\\X", hostPath));
    ASSERT_TRUE(ResolveDosPath(root + "/c", hostPath));
    EXPECT_EQ(hostPath, root + "/c");
    EXPECT_EQ(HostToDosPath(root + "/c/in.dat"), "C:\\in.dat");
}

TEST_F(DosWindowsTest, OwnTemporariesAreLockedWhileOpen) {
    DosFile own;
    std::string name;
    ASSERT_TRUE(DosCreateOwnTemporary("SAVE.BAK", own, name));
    ASSERT_TRUE(DosWrite(own, "12", 2));
    DosFile other;
    EXPECT_FALSE(DosTakeLock(name, other));
    DosRemoveOwnLeftovers("SAVE.BAK");
    EXPECT_TRUE(DosStillNamed(own));
    // Read-only as the swap file is, renamed while open, and erased while
    // still held.
    ASSERT_TRUE(DosSetAttributes(name, kDosReadOnly | kDosHidden | kDosSystem));
    ASSERT_TRUE(DosRenameNew(name, "SWAP.TMP"));
    own.hostPath = root + "/SWAP.TMP";
    EXPECT_TRUE(DosEraseHeld(own));
    EXPECT_FALSE(DosIsOpen(own));
    uint8_t attributes = 0;
    EXPECT_FALSE(DosGetAttributes(name, attributes));
    EXPECT_FALSE(HostExists("SWAP.TMP"));

    // Made hidden and system, the runner's mark: a leftover nobody holds
    // is removed, read-only as the swap file's passing copy or not; a file
    // of that name another program made stays, and so does the game file.
    for (uint8_t given : {0, kDosReadOnly | kDosHidden | kDosSystem}) {
        ASSERT_TRUE(DosCreateOwnTemporary("SAVE.BAK", own, name));
        ASSERT_TRUE(DosGetAttributes(name, attributes));
        EXPECT_EQ(attributes, kDosHidden | kDosSystem);
        EXPECT_TRUE(DosClose(own));
        if (given) {
            ASSERT_TRUE(DosSetAttributes(name, given));
        }
        DosRemoveOwnLeftovers("SAVE.BAK");
        EXPECT_FALSE(DosGetAttributes(name, attributes)) << int(given);
    }
    MakeFile(".KAV~BACKUP00.TMP", "someone's");
    DosRemoveOwnLeftovers("SAVE.BAK");
    EXPECT_EQ(ReadHostFile(".KAV~BACKUP00.TMP"), "someone's");
    ASSERT_TRUE(DosErase(".KAV~BACKUP00.TMP"));
    ASSERT_TRUE(DosCreateOwnTemporary("SAVE.BAK", own, name));
    EXPECT_TRUE(DosClose(own));
    DosFile game;
    ASSERT_TRUE(DosOpen(name, DosAccess::ReadWrite, game));
    DosRemoveOwnLeftovers("SAVE.BAK");
    EXPECT_TRUE(DosStillNamed(game));
    // Renamed to a name of another kind, it is a plain file.
    ASSERT_TRUE(DosRename(name, "SAVE.BAK"));
    ASSERT_TRUE(DosGetAttributes("SAVE.BAK", attributes));
    EXPECT_EQ(attributes, 0);
    EXPECT_TRUE(DosClose(game));
}

TEST_F(DosWindowsTest, TempUnsetIsTheHostsTemporaryFolder) {
    const std::string saved[] = {DosGetEnv("TEMP"), DosGetEnv("TMP")};
    unsetenv("TEMP");
    // With TEMP unset the folder comes from TMP. The added final backslash must be gone both from
    // the DOS form that DosGetEnv gives and from the native form that child programs get.
    setenv("TMP", (Native(root) + "\\").c_str(), 1);
    EXPECT_EQ(DosGetEnv("TEMP"), HostToDosPath(root));
    const std::vector<std::string> environment = ChildEnvironment();
    // Exactly one entry, so that a child program does not see two values for TEMP.
    EXPECT_EQ(std::count(environment.begin(), environment.end(), "TEMP=" + Native(root)), 1);
    setenv("TEMP", Native(root).c_str(), 1);
    // A TEMP that is set comes back as the host path in root's form, not in the DOS form used when
    // it is unset.
    EXPECT_EQ(DosGetEnv("TEMP"), root);
    setenv("TEMP", saved[0].c_str(), 1);
    setenv("TMP", saved[1].c_str(), 1);
}

}  // namespace
#endif
