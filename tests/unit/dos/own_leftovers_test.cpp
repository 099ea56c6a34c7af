// The sweep for what cut-off runs left, in a folder whose names are kept
// from an earlier look-up: the files made since are seen as in any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/own_name.h"
#include "dos/own_temporary.h"
#include "dos_fixture.h"

namespace {

using OwnLeftoversTest = DosDirectoryTest;

TEST_F(OwnLeftoversTest, GoFromAFolderListedBeforeTheyWereMade) {
    auto names = [this] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(HostFsPath(root)))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    MakeFile("GAME.DAT");
    std::string hostPath;
    // A name not there: the small folder is listed, and kept. The game
    // file is found as written later, with no look at the folder's notes.
    ASSERT_TRUE(ResolveDosPath("SAVE.DAT", hostPath));
    // Every fixed name taken and one fresh name besides.
    std::vector<DosFile> own(kOwnSlots + 1);
    std::vector<std::string> ownNames(own.size());
    for (size_t i = 0; i < own.size(); ++i)
        ASSERT_TRUE(DosCreateOwnTemporary("GAME.DAT", own[i], ownNames[i])) << i;
    EXPECT_EQ(ownNames[3], root + "/" + OwnTryName(3));
    auto leave = [&](size_t i) {
        ASSERT_TRUE(DosClose(own[i]));
        ownNames[i] = std::filesystem::path(ownNames[i]).filename().string();
    };
    struct Step {
        const char* name;
        std::vector<size_t> leftovers;  // own files the step leaves, closed
    } steps[] = {
        // Fresh names are swept only while every fixed one is held.
        {"a fresh name", {kOwnSlots}},
        {"fixed names past held ones", {3, 7}},
        {"the rest", {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    std::vector<std::string> expected = {"GAME.DAT"};
    for (size_t i = 0; i < kOwnSlots; ++i)
        expected.push_back(std::filesystem::path(ownNames[i]).filename().string());
    for (const Step& step : steps) {
        for (const size_t i : step.leftovers) {
            leave(i);
            expected.erase(std::remove(expected.begin(), expected.end(), ownNames[i]),
                           expected.end());
        }
        DosRemoveOwnLeftovers("GAME.DAT");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names(), expected) << step.name;
    }
}

}  // namespace
