// A fresh host directory for the tests that touch files, made the current
// directory of the DOS paths, and removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/dos_fault.h"
#include "dos/dos_path.h"
#include "host_env.h"

// Whether the host tells names apart by letter case: POSIX does, Windows
// takes SAVE.DAT and save.dat for one name.
#ifdef _WIN32
constexpr bool kHostTellsCase = false;
#else
constexpr bool kHostTellsCase = true;
#endif

// The directory itself, for fixtures of any base: Enter in SetUp, Leave in
// TearDown. The name tells whose folder a leftover one was.
struct ScratchDirectory {
    void Enter(std::string_view name = "test") {
        DosClearFaults();
        unsetenv("HALVANE_DRIVES");
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("halvane-" + std::string(name) + "-XXXXXX"))
                .string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The host path as the DOS paths will show it, links resolved
        // ("C:/Users/..." on Windows).
        root = HostFsText(std::filesystem::canonical(pattern));
        DosPathsStartup();
        ASSERT_TRUE(DosChangeDirectory(root)) << root;
    }
    // Tests may take the rights away from anything below the directory.
    void Leave() {
        DosClearFaults();
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(HostFsPath(root), fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(
                 HostFsPath(root), fs::directory_options::skip_permission_denied, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(HostFsPath(root), ignored);
        unsetenv("HALVANE_DRIVES");
        DosPathsStartup();
    }
    // Writes a host file below the test directory.
    void MakeFile(const std::string& relative, const std::string& content = "") {
        const std::filesystem::path path = HostFsPath(root + "/" + relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void MakeDirectory(const std::string& relative) {
        std::filesystem::create_directories(HostFsPath(root + "/" + relative));
    }
    std::string ReadHostFile(const std::string& relative) {
        std::ifstream in(HostFsPath(root + "/" + relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool HostExists(const std::string& relative) {
        return std::filesystem::exists(HostFsPath(root + "/" + relative));
    }

    std::string root;
};

// For one test body: entered at once and left when it goes out of scope.
struct ScopedScratchDirectory : ScratchDirectory {
    explicit ScopedScratchDirectory(std::string_view name = "test") { Enter(name); }
    ~ScopedScratchDirectory() { Leave(); }
};

class DosDirectoryTest : public ::testing::Test, protected ScratchDirectory {
  protected:
    void SetUp() override { Enter(); }
    void TearDown() override { Leave(); }
};
