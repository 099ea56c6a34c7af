/*
 * Measures what one small write by command 91 costs, first in time and then in system calls. The
 * time comes from calling CmdWriteValue in this process on a working file of zeros, with a bare
 * pwrite on a twin file as the anchor. The calls come from running two packed scripts under strace
 * and dividing their difference by the number of writes. The working file is closed before the
 * second part, which uses the same directory and the same SAVE.DAT.
 */
#include "write_call_rows.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/write_commands.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "script/script_state.h"
#include "workfile/working_file.h"

namespace {

constexpr int kCalls = 2000;
constexpr uint32_t kPlace = 100;

// Mean seconds of one call of each kind over kCalls, the position put back
// before each one outside the time taken.
double TimeOurWrite() {
    Clock::duration spent = {};
    for (int i = 0; i < kCalls; ++i) {
        DosSeek(scriptState.workingFile, kPlace);
        // Built anew for each call, outside the time taken.
        std::string args = "$1234";
        const auto start = Clock::now();
        CmdWriteValue(91, args);
        spent += Clock::now() - start;
    }
    return Seconds(spent) / kCalls;
}

double TimePwrite(int descriptor) {
    // The value $1234 with its low byte first. pwrite takes its own offset, so no seek is needed
    // and the loop can be timed as a whole.
    const char bytes[2] = {0x34, 0x12};
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i)
        if (pwrite(descriptor, bytes, 2, kPlace) != 2) return 0;
    return Seconds(Clock::now() - start) / kCalls;
}

// The total of calls strace -c counts for a run of the editor; -1 when it
// cannot be taken.
long StraceCalls(const fs::path& strace, const Program& p) {
    const fs::path summary = p.directory / "strace.txt";
    std::vector<std::string> argv = {strace.string(), "-f", "-c", "-o", summary.string()};
    argv.insert(argv.end(), p.argv.begin(), p.argv.end());
    // RunTimed is given only the arguments, directory and environment, so the program's
    // preparation has to be run here.
    if (p.before) p.before();
    int code = 0;
    RunTimed(argv, p.directory, p.env, code);
    if (code != 0) return -1;
    std::ifstream in(summary);
    for (std::string line; std::getline(in, line);) {
        if (line.find("total") == std::string::npos) continue;
        std::istringstream words(line);
        std::string percent, seconds, perCall;
        long calls = -1;
        // The count is the fourth column: "100.00 0.004 2 1800 12 total" gives 1800, and the error
        // count after it is not read.
        words >> percent >> seconds >> perCall >> calls;
        return calls;
    }
    return -1;
}

}  // namespace

void WriteCallRows(const Bench& bench, std::vector<Row>& rows, int runs) {
    const fs::path dir = bench.data / "write-call";
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteText(dir / "SAVE.DAT", std::string(4096, '\0'));
    WriteText(dir / "PLAIN.DAT", std::string(4096, '\0'));

    // In this process: the runner's own services on its own working file.
    DosPathsStartup();
    if (!DosChangeDirectory(dir.string()) || !OpenWorkingFile("SAVE.DAT")) {
        std::fprintf(stderr, "the write bench cannot open its file\n");
        return;
    }
    scriptState.backupDone = true;
    const int plain = open((dir / "PLAIN.DAT").c_str(), O_RDWR);
    std::vector<double> ours, anchor;
    // The two kinds take turns, so a change in the machine's load falls on both.
    for (int run = 0; run < runs; ++run) {
        ours.push_back(TimeOurWrite());
        anchor.push_back(TimePwrite(plain));
    }
    close(plain);
    CloseWorkingFile();
    // Seconds become microseconds. The row's ratio is the share of the limit used: 4 us out of 10
    // gives 0.4.
    const double us = Median(ours) * 1e6, anchorUs = Median(anchor) * 1e6;
    rows.push_back({"small write (91) into a backed-up file", Format("%.2f us", us),
                    "pwrite " + Format("%.2f us", anchorUs), us / 10.0, "<= 10 us", us <= 10.0});

    // The system calls: a run of many such writes less a run of none.
    fs::path strace;
    for (const char* where : {"/usr/bin/strace", "/bin/strace"})
        if (fs::exists(where)) strace = where;
    if (strace.empty()) {
        std::fprintf(stderr, "no strace: the row of system calls is left out\n");
        return;
    }
    // Both scripts share the first three lines and the closing 172, so the calls for starting,
    // opening and ending cancel out in the subtraction.
    auto script = [](int writes) {
        std::string text = "10 SAVE.DAT\r\n51 100\r\n90 0\r\n";
        for (int i = 0; i < writes; ++i)
            text += "91 $1234\r\n";
        return text + "172\r\n";
    };
    constexpr int kWrites = 500;
    Program many = Editor(bench, Pack(bench, "write-calls", script(kWrites)), dir);
    Program none = Editor(bench, Pack(bench, "write-calls-0", script(0)), dir);
    // Each run begins with no backup and a fresh SAVE.DAT; otherwise the second run would find
    // what the first one left.
    many.before = none.before = [dir]() {
        fs::remove(dir / "SAVE.BAK");
        WriteText(dir / "SAVE.DAT", std::string(4096, '\0'));
    };
    const long withWrites = StraceCalls(strace, many), without = StraceCalls(strace, none);
    if (withWrites < 0 || without < 0) {
        std::fprintf(stderr, "strace gave no count of system calls\n");
        return;
    }
    // With 4500 calls against 1000, the result is 3500 / 500 = 7.0 calls a write, which passes the
    // limit of 8.
    const double calls = double(withWrites - without) / kWrites;
    rows.push_back({"system calls of that write", Format("%.1f", calls), "pwrite 1", calls / 8.0,
                    "<= 8 calls", calls <= 8.0});
}
