// Kills the runner at random moments while it backs up a large game file
// and writes into it, and checks what a killed run leaves: the game file
// holds its old or its new bytes, the backup is absent, the older one or
// exactly the original, and nothing else is left but the runner's own
// leftovers, which the next run removes.
//
// Usage: halvane_kill_stress PACKER RUNNER [RUNS [SEED]]
// A failure names its seed and run, so that it can be replayed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// GameBytes builds exactly this many bytes, so a larger value would leave the runs without the
// backup that main demands.
constexpr size_t kGameSize = 1048576;  // the largest file that is backed up
// The 30 bytes of kWritten replace bytes 1000 to 1029. Pack puts both constants into the script
// and main applies them to its own copy, so the two agree.
constexpr size_t kWriteAt = 1000;
const std::string kWritten = "NEW BYTES OF THE WRITE, 30 CHR";
const std::string kOlderBackup = "an older backup";

// run is the editor's current directory and temp its TEMP. The editor itself lies outside both, so
// Fresh can delete them and Names lists only what a run left.
struct Sandbox {
    fs::path root, run, temp, editor;
};

// A file that cannot be opened reads as an empty string, so a missing backup simply compares
// unequal to the original.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// i * 31 alone would repeat every 256 bytes; i / 4099 shifts the pattern slowly, so that blocks at
// different places differ. Byte 0 is 0, while byte 8192 is 0 + 1 = 1. The bytes are the same on
// each call, which lets main compare with its own copy.
std::string GameBytes() {
    std::string bytes(kGameSize, '\0');
    for (size_t i = 0; i < kGameSize; ++i)
        bytes[i] = char((i * 31 + i / 4099) & 0xFF);
    return bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; main compares this list with a fixed one, which needs the
    // sorting.
    std::sort(names.begin(), names.end());
    return names;
}

// The runner's own temporary name: ".KAV~" + 8 letters or digits + ".TMP".
bool IsOwnLeftover(const std::string& name) {
    // 5 + 8 + 4 = 17 characters, with the ending at index 13. The eight in the middle are not
    // looked at.
    return name.size() == 17 && name.rfind(".KAV~", 0) == 0 && name.compare(13, 4, ".TMP") == 0;
}

// Starts the editor headless in the run folder; its pid.
pid_t Start(const Sandbox& box) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Settings of the calling shell must not reach the editor; the two it needs are added
        // below.
        if (entry.rfind("HALVANE_", 0) == 0 || entry.rfind("TEMP=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("HALVANE_VIDEO=headless");
    env.push_back("TEMP=" + box.temp.string());
    // envp points into the strings of env, so env must not grow or change from here until the
    // spawn.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = box.editor.string();
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of directory happens in the child alone and makes the script's plain GAME.DAT
    // mean the file in box.run.
    posix_spawn_file_actions_addchdir_np(&actions, box.run.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number and does not report through errno; any non-zero value
    // becomes -1, which callers test for.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal can interrupt waitpid before the child has ended, so only that error is tried
    // again. The result is the raw wait status: 0 means a normal exit with code 0, and main also
    // asks it whether a signal ended the child.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Builds the editor once from a script that makes the one write at kWriteAt; all later runs start
// this same program. It is true only when the packer exits with 0.
bool Pack(const std::string& packer, const std::string& runner, Sandbox& box) {
    const fs::path script = box.root / "script.txt";
    WriteFile(script,
              "10 GAME.DAT\n51 " + std::to_string(kWriteAt) + "\n95 " + kWritten + "\n172\n");
    box.editor = box.root / "bin" / "EDITOR.EXE";
    fs::create_directories(box.editor.parent_path());
    const std::string command = "'" + packer + "' pack '" + script.string() + "' -o '" +
                                box.editor.string() + "' --runner '" + runner + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Brings run and temp back to a known state. Leftovers of an earlier run must go as well, or they
// would be charged to the next one.
void Fresh(const Sandbox& box, bool olderBackup) {
    fs::remove_all(box.run);
    fs::remove_all(box.temp);
    fs::create_directories(box.run);
    fs::create_directories(box.temp);
    WriteFile(box.run / "GAME.DAT", GameBytes());
    if (olderBackup) WriteFile(box.run / "GAME.BAK", kOlderBackup);
}

struct Check {
    std::string failure;
    // Only the first broken expectation is kept, since later ones often follow from it.
    void Expect(bool holds, const std::string& what) {
        if (!holds && failure.empty()) failure = what;
    }
};

// What any run, killed or not, may leave.
void CheckLeft(Check& check, const Sandbox& box, const std::string& original,
               const std::string& changed, bool olderBackup) {
    const std::string game = ReadFile(box.run / "GAME.DAT");
    // Whole contents are compared, so a file cut short or with only part of the 30 bytes written
    // matches neither.
    check.Expect(game == original || game == changed, "the game file is mixed");
    if (fs::exists(box.run / "GAME.BAK")) {
        const std::string backup = ReadFile(box.run / "GAME.BAK");
        // The older text is accepted only if Fresh put it there. A half-written backup fails in
        // either case.
        check.Expect(backup == original || (olderBackup && backup == kOlderBackup),
                     "the backup is neither the older one nor the original");
    }
    for (const std::string& name : Names(box.run))
        check.Expect(name == "GAME.DAT" || name == "GAME.BAK" || IsOwnLeftover(name),
                     "a stray file in the run folder: " + name);
    for (const std::string& name : Names(box.temp))
        check.Expect(name == "KAV$$$$$.SWP" || IsOwnLeftover(name),
                     "a stray file in TEMP: " + name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PACKER RUNNER [RUNS [SEED]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 40;
    const unsigned seed =
        argc > 4 ? unsigned(std::strtoul(argv[4], nullptr, 10)) : unsigned(std::random_device{}());
    Sandbox box;
    std::string pattern = (fs::temp_directory_path() / "halvane-kill-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    if (!mkdtemp(pattern.data())) return 2;
    box.root = pattern;
    box.run = box.root / "run";
    box.temp = box.root / "temp";
    if (!Pack(argv[1], argv[2], box)) {
        std::fprintf(stderr, "packing failed\n");
        return 2;
    }
    const std::string original = GameBytes();
    std::string changed = original;
    // As many bytes are replaced as are put in, so the size stays the same.
    changed.replace(kWriteAt, kWritten.size(), kWritten);

    // Whole runs: the shortest is how long the kills have to fall into.
    long long span = 0;
    for (int i = 0; i < 3; ++i) {
        Fresh(box, false);
        const auto start = std::chrono::steady_clock::now();
        const pid_t whole = Start(box);
        // A whole run must exit with 0, change the game file, back up the original and leave just
        // those two files. Without this proof the kills below would show nothing.
        if (whole < 0 || Wait(whole) != 0 || ReadFile(box.run / "GAME.DAT") != changed ||
            ReadFile(box.run / "GAME.BAK") != original || Names(box.run).size() != 2) {
            std::fprintf(stderr, "a run without a kill did not make its change; kept in %s\n",
                         box.root.c_str());
            return 1;
        }
        const long long took = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
        span = i == 0 ? took : std::min(span, took);
    }

    std::mt19937 random(seed);
    int killedBefore = 0, killedBackedUp = 0, killedAfter = 0, ranOut = 0;
    for (int run = 0; run < runs; ++run) {
        // One choice and one delay are drawn per run in this order, so the choices of olderBackup
        // follow from the seed alone.
        const bool olderBackup = random() % 2 == 0;
        // The delay lies between 0 and span, both included, so kills can fall anywhere from the
        // start to about the end of a run.
        const auto delay = std::chrono::microseconds(random() % (span + 1));
        Fresh(box, olderBackup);
        const pid_t pid = Start(box);
        if (pid < 0) return 2;
        std::this_thread::sleep_for(delay);
        // The child has not been waited for yet, so pid still belongs to it even if it has already
        // ended; in that case the signal changes nothing and the status shows a normal exit.
        kill(pid, SIGKILL);
        const int status = Wait(pid);
        if (!WIFSIGNALED(status)) {
            ++ranOut;
        } else if (ReadFile(box.run / "GAME.DAT") != original) {
            ++killedAfter;
        } else if (ReadFile(box.run / "GAME.BAK") == original) {
            ++killedBackedUp;
        } else {
            ++killedBefore;
        }
        Check check;
        // This must come before the next run, which clears away the leftovers being judged.
        CheckLeft(check, box, original, changed, olderBackup);
        // The next run is not blocked by what was left, and removes it.
        const std::string before = ReadFile(box.run / "GAME.DAT");
        const pid_t next = Start(box);
        // Wait is reached only with a real pid; with -1 waitpid would wait for any child.
        check.Expect(next >= 0 && Wait(next) == 0, "the next run failed");
        check.Expect(ReadFile(box.run / "GAME.DAT") == changed, "the next run made no change");
        // The backup must equal what the game file held when this run began: the original, or the
        // changed bytes if the killed run had already written.
        check.Expect(ReadFile(box.run / "GAME.BAK") == before, "the next run made no backup");
        check.Expect(Names(box.run) == std::vector<std::string>{"GAME.BAK", "GAME.DAT"},
                     "the next run left files in the run folder");
        check.Expect(Names(box.temp).empty(), "the next run left files in TEMP");
        // Returning here leaves the sandbox on disk for a look; it is removed only when all runs
        // have passed.
        if (!check.failure.empty()) {
            std::fprintf(stderr, "seed %u run %d (killed after %lld us): %s; kept in %s\n", seed,
                         run, static_cast<long long>(delay.count()), check.failure.c_str(),
                         box.root.c_str());
            return 1;
        }
    }
    // The counts show whether the kills reached each stage. They do not decide the result, since
    // the timing is left to chance.
    std::printf(
        "seed %u: %d runs, a whole run %lld us; killed before the backup was whole %d, "
        "between backup and write %d, after the write %d; ended before the kill %d\n",
        seed, runs, span, killedBefore, killedBackedUp, killedAfter, ranOut);
    fs::remove_all(box.root);
    return 0;
}
