// The sweep for what cut-off runs left, however the folder's names are
// known: the files made since any listing are seen.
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

// The own names taken from a fresh listing, from one kept up to date by the
// folder's notes, or tried one by one. The game file is found as written,
// with no look at the notes: only the sweep reads them.
TEST_F(OwnLeftoversTest, GoWhereverTheNamesAreTakenFrom) {
    auto ownNames = [this] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(HostFsPath(root))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".KAV~", 0) == 0) found.push_back(name);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    MakeFile("GAME.DAT");
    const struct {
        const char* from;
        bool crowded;
        bool listed;  // for a long name, which is not looked up by its variants
    } modes[] = {
        {"a fresh listing of a small folder", false, false},
        {"a listing kept up to date", true, true},
        {"names one by one", true, false},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.from);
        if (mode.crowded && !HostExists("F10000.DAT")) {
            for (int i = 0; i < 3000; ++i)
                MakeFile("F" + std::to_string(10000 + i) + ".DAT");
        }
        DosPathsDropListings();
        std::string hostPath;
        if (mode.listed) ASSERT_TRUE(ResolveDosPath("AVERYLONGNAME.DAT", hostPath));
        // Every fixed name taken and one fresh name besides.
        std::vector<DosFile> own(kOwnSlots + 1);
        std::vector<std::string> names(own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            ASSERT_TRUE(DosCreateOwnTemporary("GAME.DAT", own[i], names[i])) << i;
            names[i] = std::filesystem::path(names[i]).filename().string();
        }
        EXPECT_EQ(names[3], OwnTryName(3));
        struct Step {
            const char* name;
            std::vector<size_t> leftovers;  // own files the step leaves, closed
        } steps[] = {
            // Fresh names are swept only while every fixed one is held.
            {"a fresh name", {kOwnSlots}},
            {"fixed names past held ones", {3, 7}},
            {"the rest", {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}},
        };
        std::vector<std::string> expected(names.begin(), names.begin() + kOwnSlots);
        for (const Step& step : steps) {
            for (const size_t i : step.leftovers) {
                ASSERT_TRUE(DosClose(own[i]));
                expected.erase(std::remove(expected.begin(), expected.end(), names[i]),
                               expected.end());
            }
            DosRemoveOwnLeftovers("GAME.DAT");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(ownNames(), expected) << step.name;
        }
    }
}

}  // namespace
