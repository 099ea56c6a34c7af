// The note of a change left by a run cut off in the middle of it: the next
// sweep of its folder puts the file back as the note says, but only a whole
// note, only into the file it was made for, and not while a running
// program holds that file.
#include "dos/change_note.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "0123456789ABCDEF";
const std::string kChanged = "0123xxxxxxxxxxxxxxxxxxxx";  // 4 to 24 written

class ChangeNoteTest : public ::testing::Test, public ScratchDirectory {
  protected:
    void SetUp() override { Enter("note"); }
    void TearDown() override { Leave(); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(HostFsPath(root)))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

}  // namespace

TEST_F(ChangeNoteTest, ALeftoverNotePutsBackOnlyWhatItWasMadeFor) {
    struct Case {
        const char* name;
        void (*after)(ChangeNoteTest& t, DosFile& note);  // what happens once the run is cut off
        std::string game;                                 // the game file after the sweep
        bool noteStays;
        bool noDevice = false;  // the host told no device for the file at its open
    } cases[] = {
        {"a whole note", nullptr, kOld, false},
        {"a whole note of a file without a device", nullptr, kOld, false, true},
        {"a note cut off while it was written",
         [](ChangeNoteTest&, DosFile& note) { ASSERT_TRUE(DosTruncate(note, 30)); }, kChanged,
         false},
        {"the file replaced since",
         [](ChangeNoteTest& t, DosFile&) {
             t.MakeFile("NEW.DAT", "another file");
             fs::rename(HostFsPath(t.root + "/NEW.DAT"), HostFsPath(t.root + "/GAME.DAT"));
         },
         "another file", false},
    };
    for (const Case& c : cases) {
        MakeFile("GAME.DAT", kOld);
        DosFile game, note;
        std::string noteName;
        ASSERT_TRUE(DosOpen(root + "/GAME.DAT", DosAccess::ReadWrite, game));
        if (c.noDevice) game.openedDevice = 0;
        ASSERT_TRUE(DosCreateOwnTemporary(root + "/GAME.DAT", note, noteName));
        ASSERT_TRUE(DosWriteChangeNote(note, game, 16, 4, 12)) << c.name;
        ASSERT_TRUE(DosSeek(game, 4));
        ASSERT_TRUE(DosWrite(game, kChanged.data() + 4, 20));
        // Cut off: both handles go without another word (the game file's
        // first, as on Windows no file replaces one that is open).
        DosClose(game);
        if (c.after) c.after(*this, note);
        DosClose(note);
        DosRemoveOwnLeftovers(root + "/GAME.DAT");
        EXPECT_EQ(ReadHostFile("GAME.DAT"), c.game) << c.name;
        EXPECT_EQ(Names().size(), 1u) << c.name;
    }
}

// While another run holds the file, its note stays for a later sweep.
TEST_F(ChangeNoteTest, ANoteOfAHeldFileWaits) {
    MakeFile("GAME.DAT", kOld);
    DosFile game, note, other;
    std::string noteName;
    ASSERT_TRUE(DosOpen(root + "/GAME.DAT", DosAccess::ReadWrite, game));
    ASSERT_TRUE(DosCreateOwnTemporary(root + "/GAME.DAT", note, noteName));
    ASSERT_TRUE(DosWriteChangeNote(note, game, 16, 4, 12));
    ASSERT_TRUE(DosSeek(game, 4));
    ASSERT_TRUE(DosWrite(game, kChanged.data() + 4, 20));
    DosClose(game);
    DosClose(note);
    ASSERT_TRUE(DosOpen(root + "/GAME.DAT", DosAccess::ReadWrite, other));
    DosRemoveOwnLeftovers(root + "/GAME.DAT");
    EXPECT_EQ(Names().size(), 2u);
    DosClose(other);
    DosRemoveOwnLeftovers(root + "/GAME.DAT");
    EXPECT_EQ(ReadHostFile("GAME.DAT"), kOld);
    EXPECT_EQ(Names().size(), 1u);
}
