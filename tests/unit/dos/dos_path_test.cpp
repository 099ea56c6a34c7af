#include "dos/dos_path.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "dos_fixture.h"

namespace {

using DosPathTest = DosDirectoryTest;

// Fills a folder with so many other names that looking up each letter-case
// variant of a name costs less than listing it.
void Crowd(const std::string& folder) {
    for (int i = 0; i < 3000; ++i)
        std::ofstream(folder + "/F" + std::to_string(10000 + i) + ".DAT");
}

// The DOS form of the test directory without its trailing backslash.
std::string DosFormOf(const std::string& hostPath) {
    return HostToDosPath(hostPath);
}

// POSIX only: skipped on Windows (tests/windows-skips.txt).
TEST_F(DosPathTest, ResolvesNamesWithoutRegardToCase) {
    MakeFile("save.dat");
    MakeFile("lists/units.lst");
    MakeFile("dup.dat");
    MakeFile("DUP.dat");
    MakeFile("savegame");
    MakeFile("lists/Deep/a.lst");
    const std::string dosRoot = DosFormOf(root);
    struct Case {
        std::string dosPath;
        std::string hostPath;  // below root; empty for a failure
    };
    const Case cases[] = {
        {"SAVE.DAT", "/save.dat"},
        {"LISTS\\UNITS.LST", "/lists/units.lst"},
        {"Lists/Units.Lst", "/lists/units.lst"},
        {".\\LISTS\\..\\SAVE.DAT", "/save.dat"},
        // The folders as written, or one of them in another case.
        {"lists\\Deep\\A.LST", "/lists/Deep/a.lst"},
        {"lists\\deep\\a.lst", "/lists/Deep/a.lst"},
        {"LISTS\\Deep\\a.lst", "/lists/Deep/a.lst"},
        {"lists\\Deep\\NEW.LST", "/lists/Deep/NEW.LST"},
        {"lists\\Deep\\..\\UNITS.LST", "/lists/units.lst"},
        {"NEW.DAT", "/NEW.DAT"},
        {"NEWDIR\\New.Dat", "/NEWDIR/New.Dat"},
        {"dup.dat", "/dup.dat"},
        {"Dup.DAT", "/DUP.dat"},
        {"SAVEGAME.", "/savegame"},  // a final dot: no extension
        {"NEWFILE.", "/NEWFILE"},
        {"", ""},
        {dosRoot + "\\SAVE.DAT", "/save.dat"},
        {std::string("c").append(dosRoot.substr(1)).append("\\\\lists\\\\UNITS.LST"),
         "/lists/units.lst"},
        {"C:SAVE.DAT", "/save.dat"},
        {root + "/SAVE.DAT", "/save.dat"},
        {root + "\\LISTS\\UNITS.LST", "/lists/units.lst"},
    };
    // A small folder is listed; in a crowded one each variant is looked up.
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "crowded folder" : "small folder");
        if (crowded) {
            Crowd(root);
            DosPathsDropListings();
        }
        for (const Case& c : cases) {
            std::string hostPath;
            ASSERT_TRUE(ResolveDosPath(c.dosPath, hostPath)) << c.dosPath;
            EXPECT_EQ(hostPath, root + c.hostPath) << c.dosPath;
        }
        std::string hostPath;
        EXPECT_TRUE(ResolveDosPath("\\", hostPath));
        EXPECT_EQ(hostPath, "/");
        EXPECT_FALSE(ResolveDosPath("C:\\..", hostPath));
        EXPECT_FALSE(ResolveDosPath("D:SAVE.DAT", hostPath));
    }
}

// POSIX only: skipped on Windows (tests/windows-skips.txt).
TEST_F(DosPathTest, CodePageNamesFindTheHostsUtf8Names) {
    MakeFile("n\xC3\xB3\xC5\xBC.dat");  // nóż.dat
    MakeFile("\xE2\x82\xACuro.txt");    // €uro.txt: no € in the code page
    MakeFile("g\xC3\xB3ry/plik.dat");   // góry/plik.dat
    MakeFile("\xA2.bin");               // a name that is no UTF-8 stays bytes
    MakeFile("\xC3\xB3.dat");           // ó.dat
    MakeFile("\xA2.dat");               // \xA2.dat: the exact bytes win over ó.dat
    struct Case {
        std::string dosPath;
        std::string hostPath;
    } cases[] = {
        {"n\xA2\xBE.dat", "/n\xC3\xB3\xC5\xBC.dat"},
        {"N\xA2\xBE.DAT", "/n\xC3\xB3\xC5\xBC.dat"},
        {"?uro.txt", "/\xE2\x82\xACuro.txt"},
        {"G\xA2RY\\PLIK.DAT", "/g\xC3\xB3ry/plik.dat"},
        {"n\xC3\xB3\xC5\xBC.dat", "/n\xC3\xB3\xC5\xBC.dat"},  // the host's own bytes
        {"\xA2.bin", "/\xA2.bin"},
        {"\xA2.dat", "/\xA2.dat"},
        {"\xA2\xA2.dat", "/\xA2\xA2.dat"},  // no such file: made under the name as written
    };
    for (const Case& c : cases) {
        std::string hostPath;
        ASSERT_TRUE(ResolveDosPath(c.dosPath, hostPath)) << c.dosPath;
        EXPECT_EQ(hostPath, root + c.hostPath) << c.dosPath;
    }
    // The current directory shows its names in the code page too.
    ASSERT_TRUE(DosChangeDirectory("G\xA2RY"));
    EXPECT_EQ(DosCurrentDirectory(), DosFormOf(root) + "\\g\xA2ry\\");
    EXPECT_EQ(HostToDosPath(root + "/g\xC3\xB3ry"), DosFormOf(root) + "\\g\xA2ry");
}

// POSIX only: skipped on Windows (tests/windows-skips.txt).
TEST_F(DosPathTest, NamesMadeOrRemovedOutsideAreSeenAtOnce) {
    // Each step changes the folder behind the services' back, as another
    // program would, and the next lookup must see it.
    // Once in a small folder, which is listed, and once in a crowded one, in
    // which each variant is looked up and missing names are kept.
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "crowded folder" : "small folder");
        if (crowded) {
            for (const char* name : {"other.dat", "moved.dat", "up", "old"})
                std::filesystem::remove_all(root + "/" + name);
            Crowd(root);
            DosPathsDropListings();
        }
        MakeFile("other.dat");
        auto resolve = [](const std::string& dosPath) {
            std::string hostPath;
            EXPECT_TRUE(ResolveDosPath(dosPath, hostPath)) << dosPath;
            return hostPath;
        };
        EXPECT_EQ(resolve("SAVE.DAT"), root + "/SAVE.DAT");
        MakeFile("save.dat");
        EXPECT_EQ(resolve("SAVE.DAT"), root + "/save.dat");
        MakeFile("Save.dat");  // before save.dat in byte order
        EXPECT_EQ(resolve("SAVE.DAT"), root + "/Save.dat");
        std::filesystem::rename(root + "/Save.dat", root + "/moved.dat");
        EXPECT_EQ(resolve("SAVE.DAT"), root + "/save.dat");
        EXPECT_EQ(resolve("MOVED.DAT"), root + "/moved.dat");
        std::filesystem::remove(root + "/save.dat");
        EXPECT_EQ(resolve("SAVE.DAT"), root + "/SAVE.DAT");
        // Another folder in the place of the first, the folder itself moved
        // and its parent moved.
        for (const char* moved : {"up/sub", "up"}) {
            std::filesystem::remove_all(root + "/up");
            std::filesystem::remove_all(root + "/old");
            MakeFile("up/sub/first.dat");
            EXPECT_EQ(resolve("UP\\SUB\\SECOND.DAT"), root + "/up/sub/SECOND.DAT");
            std::filesystem::rename(root + "/" + moved, root + "/old");
            MakeFile("up/sub/second.dat");
            EXPECT_EQ(resolve("UP\\SUB\\SECOND.DAT"), root + "/up/sub/second.dat") << moved;
            EXPECT_EQ(resolve("UP\\SUB\\FIRST.DAT"), root + "/up/sub/FIRST.DAT") << moved;
        }
    }
}

TEST_F(DosPathTest, CurrentDirectoryInDosForm) {
    MakeDirectory("Games/Saves");
    const std::string dosRoot = DosFormOf(root);
    EXPECT_EQ(dosRoot.substr(0, 3), "C:\\");
    EXPECT_EQ(DosCurrentDirectory(), dosRoot + "\\");
    EXPECT_EQ(DosCurrentDirectory(3), dosRoot + "\\");
    EXPECT_EQ(DosCurrentDirectory(4), "");
    EXPECT_EQ(DosCurrentDrive(), 'C');
    ASSERT_TRUE(DosChangeDirectory("GAMES\\SAVES"));
    EXPECT_EQ(DosCurrentDirectory(), dosRoot + "\\Games\\Saves\\");
    ASSERT_TRUE(DosChangeDirectory(".."));
    EXPECT_EQ(DosCurrentDirectory(), dosRoot + "\\Games\\");
    EXPECT_FALSE(DosChangeDirectory("NOWHERE"));
    MakeFile("Games/file.dat");
    EXPECT_FALSE(DosChangeDirectory("FILE.DAT"));
    EXPECT_EQ(DosCurrentDirectory(), dosRoot + "\\Games\\");
    ASSERT_TRUE(DosChangeDirectory("\\"));
    EXPECT_EQ(DosCurrentDirectory(), "C:\\");
}

TEST_F(DosPathTest, DrivesFromTheSetting) {
    MakeDirectory("c");
    MakeFile("d/Sub/game.sav");
    MakeFile("d/top.dat");
    setenv("HALVANE_DRIVES", ("c=" + root + "/c/; D=" + root + "/d;1=/;E").c_str(), 1);
    DosPathsStartup();
    // The host's current directory lies on no drive: the first drive's root.
    EXPECT_EQ(DosCurrentDrive(), 'C');
    EXPECT_EQ(DosCurrentDirectory(), "C:\\");
    std::string hostPath;
    ASSERT_TRUE(ResolveDosPath("D:TOP.DAT", hostPath));
    EXPECT_EQ(hostPath, root + "/d/top.dat");
    EXPECT_FALSE(ResolveDosPath("E:TOP.DAT", hostPath));
    EXPECT_FALSE(ResolveDosPath("D:\\..\\TOP.DAT", hostPath));
    // A name of dots alone is a name, not a way out of the drive.
    for (const char* dots : {"D:\\...", "D:...\\...\\TOP.DAT", "D:\\SUB\\....\\.."}) {
        ASSERT_TRUE(ResolveDosPath(dots, hostPath)) << dots;
        EXPECT_EQ(hostPath.rfind(root + "/d/", 0), 0u) << dots << " gave " << hostPath;
        EXPECT_EQ((hostPath + "/").find("/../"), std::string::npos) << dots << " gave " << hostPath;
    }

    // Each drive keeps its own current directory; a prefix selects the drive.
    ASSERT_TRUE(DosChangeDirectory("D:\\SUB"));
    EXPECT_EQ(DosCurrentDrive(), 'D');
    EXPECT_EQ(DosCurrentDirectory(), "D:\\Sub\\");
    EXPECT_EQ(DosCurrentDirectory(3), "C:\\");
    ASSERT_TRUE(DosChangeDirectory("C:"));
    EXPECT_EQ(DosCurrentDrive(), 'C');
    ASSERT_TRUE(ResolveDosPath("D:GAME.SAV", hostPath));
    EXPECT_EQ(hostPath, root + "/d/Sub/game.sav");
    EXPECT_FALSE(DosChangeDirectory("E:"));
    EXPECT_FALSE(DosChangeDirectory("F:"));

    EXPECT_EQ(HostToDosPath(root + "/d/Sub"), "D:\\Sub");
    EXPECT_EQ(HostToDosPath("/elsewhere/x"), "/elsewhere/x");
    // A host path selects the drive that holds it.
    ASSERT_TRUE(DosChangeDirectory(root + "/d/Sub"));
    EXPECT_EQ(DosCurrentDirectory(), "D:\\Sub\\");
    EXPECT_FALSE(DosChangeDirectory(root));
    EXPECT_TRUE(DosIsRootDirectory(root + "/d"));
    EXPECT_FALSE(DosIsRootDirectory(root + "/d/Sub"));
}

TEST(DosSplitPath, DirectoryNameAndExtension) {
    struct Case {
        std::string path;
        std::string directory;
        std::string name;
        std::string extension;
    };
    const Case cases[] = {
        {"C:\\GAMES\\SAVE.DAT", "C:\\GAMES\\", "SAVE", ".DAT"},
        {"EDIT.EXE", "", "EDIT", ".EXE"},
        {"C:EDIT.EXE", "C:", "EDIT", ".EXE"},
        {"tools/x.tar.gz", "tools/", "x.tar", ".gz"},
        {"DIR\\", "DIR\\", "", ""},
        {"..", "", "..", ""},
        {"..\\UNITS.LST", "..\\", "UNITS", ".LST"},
        {".profile", "", ".profile", ""},
        {"README", "", "README", ""},
        {"\\a.very.long.directory.name\\averyveryverylongname.extension",
         "\\a.very.long.directory.name\\", "averyveryverylongname", ".extension"},
    };
    for (const Case& c : cases) {
        std::string directory;
        std::string name;
        std::string extension;
        DosSplitPath(c.path, directory, name, extension);
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
}

// A host path is shown in the host's own form, each name in the code page
// as listings show it: a UTF-8 name with its letters, one the code page
// lacks as "?", a name that is no UTF-8 with its bytes.
TEST(DosShownPath, NamesInTheCodePageInTheHostsForm) {
#ifdef _WIN32
    const std::string top = "C:/", shownTop = "C:\\", sep = "\\";
#else
    const std::string top = "/", shownTop = "/", sep = "/";
#endif
    struct Case {
        std::string host, shown;
    };
    const Case cases[] = {
        {top + "Games/EDITOR.EXE", shownTop + "Games" + sep + "EDITOR.EXE"},
        {top + "\xc5\x81\xc3\xb3"
               "d\xc5\xba gry/EDITOR",
         shownTop +
             "\x9d\xa2"
             "d\xab gry" +
             sep + "EDITOR"},
        {top + "\xe2\x82\xacuro/\xc5\xbc.exe", shownTop + "?uro" + sep + "\xbe.exe"},
        {top + "raw\xff\xc5/\xc5\x81", shownTop + "raw\xff\xc5" + sep + "\x9d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostShownPath(c.host), c.shown) << c.host;
}

}  // namespace
