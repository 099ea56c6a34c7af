// Stops the runner at every file operation of a change in turn, as a kill
// would (the fault seam's stop setting), then runs the editor a second
// time, and checks what is left: the game file holds its old or its new
// bytes, its size included; the backup is absent, the older one or exactly
// the original, and exactly the original whenever the game file is new;
// and after the second run nothing else is left, in the run folder or in
// TEMP. The stops are counted from the opening of the game file, so every
// point from there to the run's last file operation is tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// As the fault seam ends a stopped run (dos/dos_fault.h).
constexpr const char* kStopSetting = "HALVANE_STOP_AT_OPERATION";
constexpr int kStoppedExit = 86;

constexpr size_t kGameSize = 40000;
const std::string kOlderBackup = "an older backup";

std::string GameBytes() {
    std::string bytes(kGameSize, '\0');
    for (size_t i = 0; i < kGameSize; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::string Patched(std::string bytes, size_t at, const std::string& with) {
    if (bytes.size() < at + with.size()) bytes.resize(at + with.size(), '\0');
    bytes.replace(at, with.size(), with);
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Scenario {
    const char* name;
    std::string script;  // the change, in a script that ends after it
    std::string events;  // the keys that make it, when it takes any
    std::string changed;
    std::vector<std::string> settings;  // more for the stopped run
};

const std::string kPatch = "PATCHED BY THE PROGRAM";

// 40000 bytes from 1000 before the end: the file grows, in blocks.
std::string Filled() {
    std::string fill;
    for (int i = 0; i < 20000; ++i)
        fill += "\x0B\x0A";
    return Patched(GameBytes(), kGameSize - 1000, fill);
}

// Two fields of a record across a page's end, both stepped up by one.
std::string RecordSaved() {
    const std::string old = GameBytes();
    std::string bytes = Patched(old, 4090, std::string(1, char(uint8_t(old[4090]) + 1)));
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(old[4100 + i]);
    ++value;
    std::string le;
    for (int i = 0; i < 4; ++i)
        le += char(value >> (8 * i));
    return Patched(bytes, 4100, le);
}

class CrashPoints : public ::testing::Test {
  protected:
    void SetUp() override {
        root = MakeTempDir("halvane-crash-");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }

    // Packs script into an editor in the sandbox.
    std::string Pack(const std::string& name, const std::string& script) {
        const std::string source = root + "/" + name + ".txt";
        WriteBytes(source, script);
        const std::string editor = root + "/" + name + ".exe";
        EXPECT_EQ(PackEditor(HALVANE_PACK_TOOL, HALVANE_RUNNER, source, editor, root + "/pack.txt"),
                  0)
            << name;
        return editor;
    }

    // A fresh run folder with the game file (and an older backup) and an
    // empty TEMP.
    void Fresh(bool olderBackup) {
        fs::remove_all(run());
        fs::remove_all(temp());
        fs::create_directories(run() + "/TOOLS");
        fs::create_directories(temp());
        WriteBytes(run() + "/GAME.DAT", GameBytes());
        if (olderBackup) WriteBytes(run() + "/GAME.BAK", kOlderBackup);
        fs::copy_file(HALVANE_RUN_HELPER, run() + "/TOOLS/HELPER.EXE");
    }

    int Run(const std::string& editor, const std::vector<std::string>& settings) {
        ProgramSpec spec;
        spec.program = editor;
        spec.directory = run();
        spec.environment = EnvironmentWithout({"HALVANE_", "TEMP", "TMP", "RUN_HELPER_"});
        SetVariable(spec.environment, "HALVANE_VIDEO", "headless");
        SetVariable(spec.environment, "TEMP", temp());
        SetVariable(spec.environment, "RUN_HELPER_ANSWER", "0");
        for (const std::string& setting : settings) {
            const size_t equals = setting.find('=');
            SetVariable(spec.environment, setting.substr(0, equals), setting.substr(equals + 1));
        }
        spec.outputPath = root + "/stdout.txt";
        spec.errorPath = root + "/stderr.txt";
        return RunProgram(spec);
    }

    void StopEverywhere(const Scenario& s) {
        const std::string editor = Pack("change", s.script);
        // The second run opens the file and starts a program, as the next
        // run would, and changes nothing.
        const std::string look = Pack("look", "10 GAME.DAT\n254 TOOLS\\HELPER.EXE\n172\n");
        const std::string original = GameBytes();
        std::vector<std::string> settings = s.settings;
        if (!s.events.empty()) {
            WriteBytes(root + "/events.txt", s.events);
            settings.push_back("HALVANE_INPUT=" + root + "/events.txt");
        }
        int stops = 0, newAfterStop = 0;
        for (int nth = 1;; ++nth) {
            const std::string where =
                std::string(s.name) + ", stopped at operation " + std::to_string(nth);
            const bool olderBackup = nth % 2 == 0;
            Fresh(olderBackup);
            std::vector<std::string> stopped = settings;
            stopped.push_back(std::string(kStopSetting) + "=" + std::to_string(nth));
            const int code = Run(editor, stopped);
            ASSERT_TRUE(code == kStoppedExit || code == 0) << where << ": exit " << code;
            if (code == 0) {
                // The run ended before its nth operation: every point is tried.
                EXPECT_EQ(ReadFileBytes(run() + "/GAME.DAT"), s.changed) << where;
                EXPECT_EQ(ReadFileBytes(run() + "/GAME.BAK"), original) << where;
                break;
            }
            ++stops;
            ASSERT_EQ(Run(look, {}), 0) << where << ": the second run failed";
            const std::string game = ReadFileBytes(run() + "/GAME.DAT");
            EXPECT_TRUE(game == original || game == s.changed)
                << where << ": after the second run the game file is neither old nor new ("
                << game.size() << " bytes)";
            if (game == s.changed) ++newAfterStop;
            if (fs::exists(run() + "/GAME.BAK")) {
                const std::string backup = ReadFileBytes(run() + "/GAME.BAK");
                EXPECT_TRUE(backup == original || (olderBackup && backup == kOlderBackup))
                    << where << ": the backup is neither older nor the original";
                if (game != original) {
                    EXPECT_EQ(backup, original) << where;
                }
            } else {
                EXPECT_EQ(game, original) << where << ": a new game file without its backup";
            }
            std::vector<std::string> expected = {"GAME.DAT", "TOOLS"};
            if (fs::exists(run() + "/GAME.BAK")) expected.insert(expected.begin(), "GAME.BAK");
            EXPECT_EQ(Names(run()), expected) << where;
            EXPECT_EQ(Names(temp()), std::vector<std::string>{}) << where;
            if (HasFailure()) return;
        }
        std::printf("%s: stopped at %d points, %d of them new after the second run\n", s.name,
                    stops, newAfterStop);
        // The change was cut off before it was made and after it.
        EXPECT_GT(stops, 10) << s.name;
        EXPECT_GT(newAfterStop, 0) << s.name;
        EXPECT_LT(newAfterStop, stops) << s.name;
    }

    std::string run() const { return root + "/run"; }
    std::string temp() const { return root + "/temp"; }
    std::string root;
};

TEST_F(CrashPoints, AWriteWithItsBackup) {
    StopEverywhere({"write",
                    "10 GAME.DAT\n51 100\n95 NEW BYTES OF THE WRITE\n172\n",
                    "",
                    Patched(GameBytes(), 100, "NEW BYTES OF THE WRITE"),
                    {}});
}

TEST_F(CrashPoints, AFillThatGrowsTheFile) {
    StopEverywhere(
        {"fill",
         "10 GAME.DAT\n51 " + std::to_string(kGameSize - 1000) + "\n241 20000 $0A0B\n172\n",
         "",
         Filled(),
         {}});
}

TEST_F(CrashPoints, ARecordSave) {
    StopEverywhere({"record save",
                    "10 GAME.DAT\n51 4090\n190 16 1 Rec\n200 $00 0 255 First\n"
                    "204 $0A -2147483648 2147483647 Second\n172\n",
                    "await records Rec\nkey Right\nwait 50\nkey Down\nwait 50\nkey Right\n"
                    "wait 50\nkey s\nwait 50\nkey Esc\n",
                    RecordSaved(),
                    {}});
}

TEST_F(CrashPoints, AProgramHandedTheFile) {
    StopEverywhere({"program",
                    "10 GAME.DAT\n51 10\n254 TOOLS\\HELPER.EXE <FN>\n172\n",
                    "",
                    Patched(GameBytes(), 0, kPatch),
                    {"RUN_HELPER_PATCH=" + kPatch}});
}

}  // namespace
