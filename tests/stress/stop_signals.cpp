// A stop signal sent while the runner is deep in a long step (a backup
// copy, a fill, a find) ends the run cleanly there: exit 0, the exit line
// and the farewell line, the step's half-made work gone and nothing left.
// Each signal goes out once the step is seen under way (its passing file,
// the game file growing, its window's trace line), so no case depends on
// timing; the time from the signal to the end is printed, not judged.
//
// Usage: halvane_stop_signals PACKER RUNNER
#include <signal.h>
#include <string.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "editor_run.h"

using namespace editor_run;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kFarewell = "\nThank You for use my program. Tolvik\n";
const std::string kSmallGame = "0123456789ABCDEF";
const std::string kOlderBackup = "an older backup";
constexpr size_t kMiB = 1048576;

// Bytes that differ from block to block.
std::string Numbered(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 16384) & 0xFF);
    return bytes;
}

struct Case {
    const char* name;
    int signal;
    const char* script;
    void (*prepare)(const Sandbox& box);
    // True once the step is under way.
    bool (*underWay)(const Sandbox& box);
    // What the run left, checked after it ended; empty when it is right.
    std::string (*left)(const Sandbox& box);
};

std::string TraceOf(const Sandbox& box) {
    return ReadFile(box.root / "trace.txt");
}

const Case kCases[] = {
    {"a backup of 64 MiB", SIGTERM, "10 GAME.DAT\n90 1\n172\n",
     [](const Sandbox& box) {
         WriteFile(box.run / "GAME.DAT", Numbered(64 * kMiB));
         WriteFile(box.run / "GAME.BAK", kOlderBackup);
     },
     [](const Sandbox& box) { return fs::exists(box.run / ".KAV~BACKUP00.TMP"); },
     [](const Sandbox& box) -> std::string {
         if (Names(box.run) != std::vector<std::string>{"GAME.BAK", "GAME.DAT"})
             return "the half copy is left";
         if (ReadFile(box.run / "GAME.BAK") != kOlderBackup) return "the older backup is gone";
         if (ReadFile(box.run / "GAME.DAT") != Numbered(64 * kMiB)) return "the game file changed";
         return "";
     }},
    {"a fill of 1 GB", SIGINT, "10 GAME.DAT\n241 500000000 0\n172\n",
     [](const Sandbox& box) { WriteFile(box.run / "GAME.DAT", kSmallGame); },
     [](const Sandbox& box) {
         std::error_code unknown;
         return fs::file_size(box.run / "GAME.DAT", unknown) > kMiB;
     },
     [](const Sandbox& box) -> std::string {
         if (Names(box.run) != std::vector<std::string>{"GAME.BAK", "GAME.DAT"})
             return "files other than the game file and its backup";
         if (ReadFile(box.run / "GAME.DAT") != kSmallGame) return "the fill was not undone";
         if (ReadFile(box.run / "GAME.BAK") != kSmallGame) return "the backup is not the original";
         return "";
     }},
    {"a find in 1 GiB", SIGHUP, "10 GAME.DAT\n30 1\n172\n",
     [](const Sandbox& box) {
         WriteFile(box.run / "GAME.DAT", "");
         fs::resize_file(box.run / "GAME.DAT", 1024 * kMiB);  // zeros, without the disk
     },
     [](const Sandbox& box) {
         return TraceOf(box).find("window: Searching. Please wait...") != std::string::npos;
     },
     [](const Sandbox& box) -> std::string {
         if (Names(box.run) != std::vector<std::string>{"GAME.DAT"}) return "files were left";
         if (TraceOf(box).find("box Error") != std::string::npos) return "the find ran to its end";
         return "";
     }},
};

// Runs one case; empty when it holds, else what failed. took gets the time
// from the signal to the runner's end.
std::string RunCase(const Case& c, const Sandbox& box, double& tookMs) {
    Fresh(box);
    fs::remove(box.root / "trace.txt");
    c.prepare(box);
    for (const std::string& name : Names(box.run))
        FlushFile(box.run / name);
    const pid_t pid =
        Start(box, {"HALVANE_TRACE=" + (box.root / "trace.txt").string()}, box.root / "stdout.txt");
    if (pid < 0) return "the editor did not start";
    // A run that never gets under way is given up after a minute.
    const auto giveUp = Clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (!c.underWay(box)) {
        if (waitpid(pid, &status, WNOHANG) == pid) return "the run ended before the step was seen";
        if (Clock::now() > giveUp) {
            kill(pid, SIGKILL);
            Wait(pid);
            return "the step was never seen under way";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const auto sent = Clock::now();
    kill(pid, c.signal);
    status = Wait(pid);
    tookMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the run did not exit with 0";
    if (LastLine(TraceOf(box)) != "exit: 0") return "the trace does not end with its exit line";
    if (ReadFile(box.root / "stdout.txt").find(kFarewell) == std::string::npos)
        return "no farewell line";
    if (!Names(box.temp).empty()) return "files were left in TEMP";
    return c.left(box);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PACKER RUNNER\n", argv[0]);
        return 2;
    }
    int failed = 0;
    for (const Case& c : kCases) {
        Sandbox box;
        if (!MakeSandbox("halvane-stop-", box) || !Pack(argv[1], argv[2], c.script, box)) {
            std::fprintf(stderr, "%s: cannot pack the editor\n", c.name);
            return 2;
        }
        double tookMs = 0;
        const std::string failure = RunCase(c, box, tookMs);
        if (failure.empty()) {
            std::printf("%s, %s: ended %.1f ms after the signal\n", c.name, strsignal(c.signal),
                        tookMs);
            fs::remove_all(box.root);
        } else {
            std::printf("%s, %s: %s; kept in %s\n", c.name, strsignal(c.signal), failure.c_str(),
                        box.root.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
