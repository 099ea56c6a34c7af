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
// The seed is printed first; without SEED it is taken from KILL_SEED when
// that is set, so that a failure can be replayed, else drawn afresh. A
// failure names its seed and run.
//
// A quarter of the kills fall anywhere in a run, a quarter within the span
// of the work (from about the start of the backup to the write, as
// measured by whole runs), and half just after the backup takes its name,
// seen through inotify, so that the moment between the backup and the
// write is hit often.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>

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

// i * 31 alone would repeat every 256 bytes; i / 4099 shifts the pattern slowly, so that blocks at
// different places differ. Byte 0 is 0, while byte 8192 is 0 + 1 = 1. The bytes are the same on
// each call, which lets main compare with its own copy.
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
    // Only the first broken expectation is kept, since later ones often follow from it.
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

// Watches the run folder for the backup taking its name and the write into
// the game file.
struct WorkWatch {
    int descriptor = -1;
    explicit WorkWatch(const fs::path& folder) {
        descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (descriptor >= 0) inotify_add_watch(descriptor, folder.c_str(), IN_MOVED_TO | IN_MODIFY);
    }
    ~WorkWatch() {
        if (descriptor >= 0) close(descriptor);
    }
    // Waits up to timeoutMs for an event of mask on name; true when it came.
    bool Wait(const char* name, uint32_t mask, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (descriptor >= 0) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = read(descriptor, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && (event->mask & mask) && std::string(event->name) == name)
                    return true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return false;
            pollfd wait = {descriptor, POLLIN, 0};
            poll(&wait, 1, int(std::min<long long>(left, 50)));
        }
        return false;
    }
};

long long MicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PACKER RUNNER [RUNS [SEED]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 40;
    const char* seedSetting = std::getenv("KILL_SEED");
    const char* seedText = argc > 4 ? argv[4] : seedSetting && *seedSetting ? seedSetting : nullptr;
    const unsigned seed =
        seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : unsigned(std::random_device{}());
    std::printf("seed %u (KILL_SEED=%u replays it)\n", seed, seed);
    std::fflush(stdout);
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

    // Whole runs: the shortest is how long the stops have to fall into, and
    // the backup's naming tells where the work is.
    long long span = 0, named = 0, written = 0;
    for (int i = 0; i < 3; ++i) {
        Fresh(box, false);
        WorkWatch watch(box.run);
        const auto start = std::chrono::steady_clock::now();
        const pid_t whole = Start(box);
        const long long backedUp =
            watch.Wait("GAME.BAK", IN_MOVED_TO, 5000) ? MicrosSince(start) : 0;
        const long long wrote = watch.Wait("GAME.DAT", IN_MODIFY, 5000) ? MicrosSince(start) : 0;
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
        named = i == 0 ? backedUp : std::min(named, backedUp);
        written = i == 0 ? wrote : std::min(written, wrote);
    }
    // The work, from about the start of the copy (it takes a small part of
    // the run, most of which is the start and the end) to the write; and
    // the time from the backup's naming to the write.
    const long long workFrom = named / 2;
    const long long workTo = std::max(written, named + 1);
    const long long afterNaming = workTo - named;

    std::mt19937 random(seed);
    int killedBefore = 0, killedBackedUp = 0, killedAfter = 0, ranOut = 0;
    int stoppedBefore = 0, stoppedAfter = 0, stoppedUnwatched = 0;
    for (int run = 0; run < runs; ++run) {
        const bool olderBackup = random() % 2 == 0;
        // Anywhere, within the work, or just after the backup (half the runs).
        const int mode = std::min(int(random() % 4), 2);
        auto delay = std::chrono::microseconds(random() % (span + 1));
        if (mode == 1)
            delay = std::chrono::microseconds(workFrom + random() % (workTo - workFrom + 1));
        if (mode == 2) delay = std::chrono::microseconds(random() % (afterNaming + 1));
        const bool stop = random() % 2 == 0;
        const int signal = stop ? kStopSignals[random() % 3] : SIGKILL;
        Fresh(box, olderBackup);
        WorkWatch watch(box.run);
        const pid_t pid = stop ? Start(box, traced, box.root / "stdout.txt") : Start(box);
        if (pid < 0) return 2;
        if (mode == 2) watch.Wait("GAME.BAK", IN_MOVED_TO, 5000);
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
            std::fprintf(stderr,
                         "seed %u run %d (signal %d after %lld us, mode %d): %s; kept in %s\n",
                         seed, run, signal, static_cast<long long>(delay.count()), mode,
                         check.failure.c_str(), box.root.c_str());
            return 1;
        }
    }
    std::printf(
        "seed %u: %d runs, a whole run %lld us, the backup named at %lld us, the write at %lld us; "
        "killed before the backup was whole %d, "
        "between backup and write %d, after the write %d; ended before the kill %d; "
        "stopped before the write %d, after it or ended %d, before the signals were "
        "watched %d\n",
        seed, runs, span, named, written, killedBefore, killedBackedUp, killedAfter, ranOut,
        stoppedBefore, stoppedAfter, stoppedUnwatched);
    fs::remove_all(box.root);
    return 0;
}
