// Stops the runner at random moments while it backs up a game file well
// over 1 MiB and writes into it, half of the runs with SIGKILL and half
// with a stop signal (SIGTERM, SIGINT or SIGHUP), and checks what each run
// leaves: the game file holds its old or its new bytes, the backup is
// absent, the older one or exactly the original, and nothing else is left
// but, after a SIGKILL, the runner's own leftovers, which the next run
// removes. A stop signal ends the run cleanly: exit 0, its exit line and
// the farewell line, and nothing left at all.
//
// Usage: halvane_kill_stress PACKER RUNNER [RUNS [SEED]]
// A failure names its seed and run, so that it can be replayed.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor_run.h"

using namespace editor_run;

namespace {

constexpr size_t kGameSize = 3 * 1048576 + 4099;  // many windows of the copy
constexpr size_t kWriteAt = 1000;
const std::string kWritten = "NEW BYTES OF THE WRITE, 30 CHR";
const std::string kOlderBackup = "an older backup";
const std::string kFarewell = "\nThank You for use my program. Tolvik\n";
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::string GameBytes() {
    std::string bytes(kGameSize, '\0');
    for (size_t i = 0; i < kGameSize; ++i)
        bytes[i] = char((i * 31 + i / 4099) & 0xFF);
    return bytes;
}

void Fresh(const Sandbox& box, bool olderBackup) {
    editor_run::Fresh(box);
    fs::remove(box.root / "trace.txt");
    fs::remove(box.root / "stdout.txt");
    WriteFile(box.run / "GAME.DAT", GameBytes());
    if (olderBackup) WriteFile(box.run / "GAME.BAK", kOlderBackup);
}

struct Check {
    std::string failure;
    void Expect(bool holds, const std::string& what) {
        if (!holds && failure.empty()) failure = what;
    }
};

// What any run, stopped or not, may leave; leftovers of the runner's own
// only where it was killed.
void CheckLeft(Check& check, const Sandbox& box, const std::string& original,
               const std::string& changed, bool olderBackup, bool leftoversAllowed) {
    const std::string game = ReadFile(box.run / "GAME.DAT");
    check.Expect(game == original || game == changed, "the game file is mixed");
    if (fs::exists(box.run / "GAME.BAK")) {
        const std::string backup = ReadFile(box.run / "GAME.BAK");
        check.Expect(backup == original || (olderBackup && backup == kOlderBackup),
                     "the backup is neither the older one nor the original");
    }
    for (const std::string& name : Names(box.run))
        check.Expect(
            name == "GAME.DAT" || name == "GAME.BAK" || (leftoversAllowed && IsOwnLeftover(name)),
            "a stray file in the run folder: " + name);
    for (const std::string& name : Names(box.temp))
        check.Expect(leftoversAllowed && (name == "KAV$$$$$.SWP" || IsOwnLeftover(name)),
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
    if (!MakeSandbox("halvane-kill-", box)) return 2;
    const std::string script =
        "10 GAME.DAT\n51 " + std::to_string(kWriteAt) + "\n95 " + kWritten + "\n172\n";
    if (!Pack(argv[1], argv[2], script, box)) {
        std::fprintf(stderr, "packing failed\n");
        return 2;
    }
    const std::string original = GameBytes();
    std::string changed = original;
    changed.replace(kWriteAt, kWritten.size(), kWritten);
    const std::vector<std::string> traced = {"HALVANE_TRACE=" + (box.root / "trace.txt").string()};

    // Whole runs: the shortest is how long the stops have to fall into.
    long long span = 0;
    for (int i = 0; i < 3; ++i) {
        Fresh(box, false);
        const auto start = std::chrono::steady_clock::now();
        const pid_t whole = Start(box);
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
    int stoppedBefore = 0, stoppedAfter = 0, stoppedUnwatched = 0;
    for (int run = 0; run < runs; ++run) {
        const bool olderBackup = random() % 2 == 0;
        const auto delay = std::chrono::microseconds(random() % (span + 1));
        const bool stop = random() % 2 == 0;
        const int signal = stop ? kStopSignals[random() % 3] : SIGKILL;
        Fresh(box, olderBackup);
        const pid_t pid = stop ? Start(box, traced, box.root / "stdout.txt") : Start(box);
        if (pid < 0) return 2;
        std::this_thread::sleep_for(delay);
        kill(pid, signal);
        const int status = Wait(pid);
        Check check;
        const bool gameChanged = ReadFile(box.run / "GAME.DAT") != original;
        if (!stop) {
            if (!WIFSIGNALED(status)) {
                ++ranOut;
            } else if (gameChanged) {
                ++killedAfter;
            } else if (ReadFile(box.run / "GAME.BAK") == original) {
                ++killedBackedUp;
            } else {
                ++killedBefore;
            }
        } else if (WIFEXITED(status)) {
            // Stopped, or ended before the signal came: a clean end either way.
            check.Expect(WEXITSTATUS(status) == 0, "a stopped run did not exit with 0");
            check.Expect(LastLine(ReadFile(box.root / "trace.txt")) == "exit: 0",
                         "a stopped run has no exit line last");
            check.Expect(ReadFile(box.root / "stdout.txt").find(kFarewell) != std::string::npos,
                         "a stopped run wrote no farewell line");
            ++(gameChanged ? stoppedAfter : stoppedBefore);
        } else {
            // Only a signal before the runner watched for it may end it so,
            // before its window was drawn.
            check.Expect(WIFSIGNALED(status) && WTERMSIG(status) == signal,
                         "a stopped run ended otherwise");
            check.Expect(ReadFile(box.root / "trace.txt").find("window: ") == std::string::npos,
                         "a stop signal ended the run by its default once the run had begun");
            ++stoppedUnwatched;
        }
        CheckLeft(check, box, original, changed, olderBackup, !stop || !WIFEXITED(status));
        // The next run is not blocked by what was left, and removes it.
        const std::string before = ReadFile(box.run / "GAME.DAT");
        const pid_t next = Start(box);
        check.Expect(next >= 0 && Wait(next) == 0, "the next run failed");
        check.Expect(ReadFile(box.run / "GAME.DAT") == changed, "the next run made no change");
        check.Expect(ReadFile(box.run / "GAME.BAK") == before, "the next run made no backup");
        check.Expect(Names(box.run) == std::vector<std::string>{"GAME.BAK", "GAME.DAT"},
                     "the next run left files in the run folder");
        check.Expect(Names(box.temp).empty(), "the next run left files in TEMP");
        if (!check.failure.empty()) {
            std::fprintf(stderr, "seed %u run %d (signal %d after %lld us): %s; kept in %s\n", seed,
                         run, signal, static_cast<long long>(delay.count()), check.failure.c_str(),
                         box.root.c_str());
            return 1;
        }
    }
    std::printf(
        "seed %u: %d runs, a whole run %lld us; killed before the backup was whole %d, "
        "between backup and write %d, after the write %d; ended before the kill %d; "
        "stopped before the write %d, after it or ended %d, before the signals were "
        "watched %d\n",
        seed, runs, span, killedBefore, killedBackedUp, killedAfter, ranOut, stoppedBefore,
        stoppedAfter, stoppedUnwatched);
    fs::remove_all(box.root);
    return 0;
}
