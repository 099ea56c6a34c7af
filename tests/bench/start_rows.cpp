// How the editor starts, as whole processes beside their anchors: the
// empty script (one line that ends the run at once) against a C program
// that does nothing, a find in an 8 MiB file against grep, the 60,000-line
// script's load with the whole run on one processor, and the size of the
// packed editors handed out.
#include "start_rows.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kLongSought = 0x5A51584A;  // "JXQZ" in the file
constexpr const char* kLongInFile = "JXQZ";
constexpr double kMB = 1e6;

// A program run with the whole of its process on the first processor.
Program Pinned(Program p) {
    p.argv.insert(p.argv.begin(), {"/usr/bin/taskset", "-c", "0"});
    return p;
}

void EmptyScriptRow(const Bench& bench, std::vector<Row>& rows, int runs) {
    const fs::path empty = Pack(bench, "start-empty", "172\r\n");
    Program nothing;
    nothing.argv = {(bench.build / "tests" / "bench" / "halvane_bench_nothing").string()};
    nothing.directory = bench.data;
    double ours = 0, anchor = 0;
    if (!Paired(Editor(bench, empty, bench.data), nothing, runs, ours, anchor)) return;
    rows.push_back({"empty script, start to end (headless)", Format("%.2f ms", ours * 1e3),
                    "C program doing nothing " + Format("%.2f ms", anchor * 1e3), ours / anchor,
                    "<= 2.0 x", ours <= 2.0 * anchor});
}

// A long integer sought in an 8 MiB text that holds it 64 KiB before its
// end: start-up and the find together, against grep's whole run.
void SmallFindRow(const Bench& bench, std::vector<Row>& rows, int runs) {
    constexpr size_t kSize = 8u << 20;
    std::string text = WordLines(kSize, 9);
    const std::string hit = std::string(" ") + kLongInFile + " ";
    text.replace(kSize - 65536, hit.size(), hit);
    WriteText(bench.data / "SMALL.TXT", text);
    const fs::path find = Pack(bench, "find-small",
                               "10 SMALL.TXT\r\n34 " + std::to_string(kLongSought) + "\r\n172\r\n");
    Program grep;
    grep.argv = {"/usr/bin/grep", "-c", "-F", kLongInFile, "SMALL.TXT"};
    grep.directory = bench.data;
    grep.env = {"LC_ALL=C"};
    double ours = 0, anchor = 0;
    if (!Paired(Editor(bench, find, bench.data), grep, runs, ours, anchor)) return;
    rows.push_back({"long-integer find, 8 MiB, whole process", Format("%.2f ms", ours * 1e3),
                    "grep -c -F " + Format("%.2f ms", anchor * 1e3), ours / anchor, "<= 1.2 x",
                    ours <= 1.2 * anchor});
}

void PinnedLoadRow(const Bench& bench, std::vector<Row>& rows, int runs) {
    const fs::path empty = Pack(bench, "empty", "172\r\n");
    const fs::path loaded = Pack(bench, "loaded", BigScript("172", "172\r\n", 60000));
    double ours = 0, anchor = 0;
    if (!Paired(Pinned(Editor(bench, loaded, bench.data)), Pinned(Editor(bench, empty, bench.data)),
                runs, ours, anchor))
        return;
    const double extra = (ours - anchor) * 1e3;
    rows.push_back({"load a 60,000-line script, one processor", Format("+%.1f ms", extra),
                    "empty script " + Format("%.1f ms", anchor * 1e3), extra / 10.0, "<= +10 ms",
                    extra <= 10.0});
}

// The demo packed behind a runner; its size in bytes, 0 when it cannot be
// packed.
double PackedDemoSize(const Bench& bench, const fs::path& runner, const std::string& name) {
    const fs::path editor = bench.data / name;
    int code = 0;
    RunTimed({bench.packer.string(), "pack",
              (fs::path(HALVANE_SOURCE_DIR) / "examples/demo.txt").string(), "-o", editor.string(),
              "--runner", runner.string()},
             bench.data, {}, code);
    std::error_code error;
    const auto size = fs::file_size(editor, error);
    return code != 0 || error ? 0 : double(size);
}

void SizeRow(std::vector<Row>& rows, const std::string& measure, double size) {
    rows.push_back({measure, Format("%.2f MB", size / kMB), "limit 0.80 MB", size / (0.8 * kMB),
                    "<= 0.8 MB", size <= 0.8 * kMB});
}

}  // namespace

void StartRows(const Bench& bench, std::vector<Row>& rows, int runs) {
    EmptyScriptRow(bench, rows, runs);
    SmallFindRow(bench, rows, runs);
    PinnedLoadRow(bench, rows, runs);
}

void SizeRows(const Bench& bench, std::vector<Row>& rows) {
    const fs::path source = HALVANE_SOURCE_DIR;
    const fs::path linuxRunner = source / "dist" / "halvane";
    if (fs::exists(linuxRunner)) {
        if (const double size = PackedDemoSize(bench, linuxRunner, "demo-linux"))
            SizeRow(rows, "packed editor, Linux (make dist)", size);
    } else {
        std::fprintf(stderr, "size rows: no %s (make dist)\n", linuxRunner.c_str());
    }
    // The Windows runner is built with debug information; the one handed
    // out is that runner stripped.
    const fs::path windows = source / "build-windows" / "halvane.exe";
    const fs::path stripped = bench.data / "halvane-stripped.exe";
    int code = -1;
    if (fs::exists(windows))
        RunTimed({"/usr/bin/x86_64-w64-mingw32-strip", "-o", stripped.string(), windows.string()},
                 bench.data, {}, code);
    if (code == 0) {
        if (const double size = PackedDemoSize(bench, stripped, "demo-windows.exe"))
            SizeRow(rows, "packed editor, Windows (make windows, stripped)", size);
    } else {
        std::fprintf(stderr, "size rows: no %s stripped (make windows)\n", windows.c_str());
    }
}
