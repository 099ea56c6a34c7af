// A fresh host directory for file-service tests, made the current
// directory of the DOS paths, and removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos_fault.h"
#include "dos/dos_path.h"

// The directory itself, for fixtures of any base: Enter in SetUp, Leave in
// TearDown.
struct ScratchDirectory {
    void Enter() {
        DosClearFaults();
        unsetenv("HALVANE_DRIVES");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "halvane-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        DosPathsStartup();
        ASSERT_TRUE(DosChangeDirectory(root));
    }
    void Leave() {
        DosClearFaults();
        std::error_code ignored;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root, ignored);
        unsetenv("HALVANE_DRIVES");
        DosPathsStartup();
    }
    // Writes a host file below the test directory.
    void MakeFile(const std::string& relative, const std::string& content = "") {
        const std::filesystem::path path = root + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void MakeDirectory(const std::string& relative) {
        std::filesystem::create_directories(root + "/" + relative);
    }
    std::string ReadHostFile(const std::string& relative) {
        std::ifstream in(root + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool HostExists(const std::string& relative) {
        return std::filesystem::exists(root + "/" + relative);
    }

    std::string root;
};

class DosDirectoryTest : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override { Enter(); }
    void TearDown() override { Leave(); }
};
