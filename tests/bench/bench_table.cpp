// The speed table of `make bench`: each measure beside its anchor, timed in
// one run, as medians of paired runs. Whole processes run headless on files
// made here under the build folder; the package decoding runs in process
// against zlib's inflate of the same text.
//
// Usage: halvane_bench_table BUILD_DIR
// [find|script|decode|write|list|backup|selector|window|start|web|write-call...]
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "find_rows.h"
#include "pack/block_encoder.h"
#include "package/package_format.h"
#include "selector_rows.h"
#include "start_rows.h"
#include "web_rows.h"
#include "window_rows.h"
#include "write_call_rows.h"

namespace {

// Decodes every block of text as the reader does, the best of several
// passes against the same for zlib's inflate; MB/s of text each.
void DecodeRow(std::vector<Row>& rows, const std::string& text) {
    const std::vector<uint8_t> blocks = EncodeBlocks(text);
    // compress2 takes the room of the buffer in packedSize and leaves the packed size there, which
    // the zlib lambda below passes on as its input length.
    uLongf packedSize = compressBound(uLong(text.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), Z_DEFAULT_COMPRESSION);
    std::vector<uint8_t> output(kDecodeBufferSize);
    std::vector<uint8_t> inflated(text.size());
    auto ours = [&]() {
        size_t made = 0;
        for (size_t at = 0; at + 5 <= blocks.size();) {
            // A block opens with its length, low byte first, and takes 5 bytes more than that: 10
            // 00 in hex means 16, so the next block starts 21 bytes on.
            const size_t length = blocks[at] | size_t(blocks[at + 1]) << 8;
            // A block that fails to decode makes the total 0, which the size test below rejects.
            if (!DecodeBlock({blocks.data() + at, length + 5}, output)) return size_t(0);
            // The decoded output starts with the length of its text in two bytes, low byte first.
            made += output[0] | size_t(output[1]) << 8;
            at += length + 5;
        }
        return made;
    };
    auto zlib = [&]() {
        uLongf size = uLongf(inflated.size());
        uncompress(inflated.data(), &size, packed.data(), packedSize);
        return size_t(size);
    };
    std::vector<double> a, z;
    // The two decoders alternate, and the row compares the medians of the 41 passes.
    for (int pass = 0; pass < 41; ++pass) {
        auto start = Clock::now();
        const size_t made = ours();
        a.push_back(Seconds(Clock::now() - start));
        start = Clock::now();
        const size_t back = zlib();
        z.push_back(Seconds(Clock::now() - start));
        if (made != text.size() || back != text.size()) {
            std::fprintf(stderr, "decoding gave %zu and %zu bytes, not %zu\n", made, back,
                         text.size());
            return;
        }
    }
    const double mbA = double(text.size()) / Median(a) / 1e6;
    const double mbZ = double(text.size()) / Median(z) / 1e6;
    rows.push_back({"package decode, " + Format("%.1f MB", double(text.size()) / 1e6) + " script",
                    Format("%.0f MB/s", mbA), "zlib inflate " + Format("%.0f MB/s", mbZ), mbA / mbZ,
                    ">= 1.0 of zlib", mbA >= mbZ});
}

void ScriptRows(const Bench& bench, std::vector<Row>& rows, int runs) {
    constexpr int kLines = 60000;
    const fs::path empty = Pack(bench, "empty", "172\r\n");
    const fs::path loaded = Pack(bench, "loaded", BigScript("172", "172\r\n", kLines));
    double ours = 0, anchor = 0;
    if (Paired(Editor(bench, loaded, bench.data), Editor(bench, empty, bench.data), runs, ours,
               anchor)) {
        const double extra = (ours - anchor) * 1e3;
        rows.push_back({"load a 60,000-line script", Format("+%.1f ms", extra),
                        "empty script " + Format("%.1f ms", anchor * 1e3), extra / 10.0,
                        "<= +10 ms", extra <= 10.0});
    }

    // Builds a chain: 173 J1 is followed by 120 J2, and so on to 173 J101 and the closing 172. The
    // J names cannot meet the Label names of the lines between.
    std::string tail;
    for (int j = 1; j <= 100; ++j)
        tail += "173 J" + std::to_string(j) + "\r\n120 J" + std::to_string(j + 1) + "\r\n";
    tail += "173 J101\r\n172\r\n";
    // With the same tail, line count and seed, the two scripts differ in their first line alone:
    // 120 J1 enters the chain, 172 does not.
    const fs::path jumps = Pack(bench, "jumps", BigScript("120 J1", tail, kLines));
    const fs::path still = Pack(bench, "no-jumps", BigScript("172", tail, kLines));
    if (Paired(Editor(bench, jumps, bench.data), Editor(bench, still, bench.data), runs, ours,
               anchor)) {
        rows.push_back({"100 jumps to a label at the end, 60,000 lines",
                        Format("%.1f ms", ours * 1e3),
                        "no jumps " + Format("%.1f ms", anchor * 1e3), ours / anchor, "<= 1.2 x",
                        ours <= 1.2 * anchor});
    }
}

void WriteRow(const Bench& bench, std::vector<Row>& rows, int runs) {
    std::string script = "10 SAVE.DAT\r\n";
    for (int i = 0; i < 20; ++i)
        script += "91 $" + std::to_string(1000 + i) + "\r\n";
    script += "172\r\n";
    const fs::path editor = Pack(bench, "writes", script);
    auto folder = [&](int files) {
        const fs::path dir = bench.data / ("folder-" + std::to_string(files));
        // Cleared first, since files left by an earlier run would falsify the count.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "F%05d.DAT", i);
            WriteText(dir / name, "");
        }
        Program p = Editor(bench, editor, dir);
        // dir is captured by value because the function outlives this call inside the returned
        // Program. Each run starts with no SAVE.BAK and a SAVE.DAT of 256 zero bytes.
        p.before = [dir]() {
            fs::remove(dir / "SAVE.BAK");
            WriteText(dir / "SAVE.DAT", std::string(256, '\0'));
        };
        return p;
    };
    double ours = 0, anchor = 0;
    if (Paired(folder(10000), folder(150), runs, ours, anchor)) {
        rows.push_back({"20 writes, folder of 10,000 files", Format("%.1f ms", ours * 1e3),
                        "folder of 150 " + Format("%.1f ms", anchor * 1e3), ours / anchor,
                        "<= 1.2 x", ours <= 1.2 * anchor});
    }
}

// The backup of a 20 MiB game file: a run that backs it up before its one
// write, less the same run without backups, against cp -p of the same file
// and one fsync of the copy (sync FILE), less two starts of a program that
// does nothing.
void BackupRow(const Bench& bench, std::vector<Row>& rows, int runs) {
    const fs::path dir = bench.data / "backup";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path game = dir / "SAVE.DAT";
    WriteText(game, WordLines(20u << 20, 3));
    const std::string script = "10 SAVE.DAT\r\n90 1\r\n172\r\n";
    Program backedUp = Editor(bench, Pack(bench, "backup", script), dir);
    backedUp.before = [dir]() { fs::remove(dir / "SAVE.BAK"); };
    const Program plain = Editor(bench, Pack(bench, "no-backup", script, {"--no-backup"}), dir);
    auto tool = [&](std::vector<std::string> argv) {
        Program p;
        p.argv = std::move(argv);
        p.directory = dir;
        return p;
    };
    Program copy = tool({"/usr/bin/cp", "-p", "SAVE.DAT", "COPY.DAT"});
    copy.before = [dir]() { fs::remove(dir / "COPY.DAT"); };
    const Program flush = tool({"/usr/bin/sync", "COPY.DAT"});
    const Program nothing = tool({"/usr/bin/true"});
    const std::vector<double> t = Medians({backedUp, plain, copy, flush, nothing}, runs);
    if (t.empty()) return;
    const double ours = (t[0] - t[1]) * 1e3;
    const double anchor = (t[2] + t[3] - 2 * t[4]) * 1e3;
    rows.push_back({"backup of a 20 MiB game file", Format("%.1f ms", ours),
                    "cp -p + fsync " + Format("%.1f ms", anchor), ours / anchor, "<= 1.5 x",
                    ours <= 1.5 * anchor});
    fs::remove_all(dir);
}

void ListRow(const Bench& bench, std::vector<Row>& rows, int runs) {
    // Items of a list nobody asks for, then the list asked for at the end.
    std::string filler = "; lists of the units\r\n173 Other\r\n130 3 Other units\r\n";
    std::mt19937 random(5);
    while (filler.size() < 10'000'000) {
        filler += "150 $" + std::to_string(random() % 100) + " Unit of the other kind number " +
                  std::to_string(random() % 100000) + "\r\n";
    }
    const std::string wanted = "173 Wanted\r\n130 2 Wanted units\r\n150 0 Scout\r\n150 1 Guard\r\n";
    WriteText(bench.data / "BIG.LST", filler + wanted);
    // The small file is just the end of the big one, so the difference in time belongs to the
    // filler.
    WriteText(bench.data / "SMALL.LST", wanted);
    WriteText(bench.data / "list-events.txt", "await list Wanted units\nkey Enter\n");
    const fs::path bigList = Pack(bench, "list-big", "155 BIG.LST wanted\r\n172\r\n");
    const fs::path smallList = Pack(bench, "list-small", "155 SMALL.LST wanted\r\n172\r\n");
    const std::string events = (bench.data / "list-events.txt").string();
    double ours = 0, anchor = 0;
    if (Paired(Editor(bench, bigList, bench.data, events),
               Editor(bench, smallList, bench.data, events), runs, ours, anchor)) {
        // Noise can make the big file look no slower; the floor of 1 microsecond keeps the divisor
        // positive. 10 MB in 20 ms extra gives 500 MB/s, a ratio of 1.00.
        const double rate = double(filler.size()) / std::max(ours - anchor, 1e-6) / 1e6;
        rows.push_back({"read a 10 MB list file to its last label", Format("%.0f MB/s", rate),
                        "same, 4-line file " + Format("%.1f ms", anchor * 1e3), rate / 500.0,
                        ">= 500 MB/s", rate >= 500.0});
    }
}

// The editor in a real window under Xvfb: its first box against the
// limit, with the main window's time beside it, and a close of the window
// against the limit, with the stop signal's time beside it. Left out
// (false) when Xvfb is missing or the build has no X library.
bool WindowRows(const Bench& bench, std::vector<Row>& rows, int runs) {
#ifdef HALVANE_BENCH_WINDOW
    const fs::path editor = Pack(bench, "window", "170 The first box\r\n172\r\n");
    const fs::path folder = bench.data / "window";
    fs::create_directories(folder);
    WindowTimes t = {};
    std::string why;
    if (!TimeWindowRuns(editor, folder, runs, t, why)) {
        std::fprintf(stderr, "window rows: %s\n", why.c_str());
        return why.rfind("skipped", 0) == 0;
    }
    const double box = t.firstBox * 1e3, close = t.close * 1e3;
    rows.push_back({"first box in a window (Xvfb)", Format("%.0f ms", box),
                    "main window " + Format("%.0f ms", t.mainWindow * 1e3), box / 250.0,
                    "<= 250 ms", box <= 250.0});
    rows.push_back({"window closed to program ended (Xvfb)", Format("%.1f ms", close),
                    "SIGTERM " + Format("%.1f ms", t.stopSignal * 1e3), close / 100.0, "<= 100 ms",
                    close <= 100.0});
    return true;
#else
    (void)bench;
    (void)rows;
    (void)runs;
    std::fprintf(stderr, "window rows: skipped: the bench was built without the X library\n");
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BUILD_DIR\n", argv[0]);
        return 2;
    }
    Bench bench;
    bench.build = fs::absolute(argv[1]);
    bench.data = bench.build / "bench-data";
    bench.runner = bench.build / "halvane";
    bench.packer = bench.build / "halvane-pack";
    fs::create_directories(bench.data / "temp");

    // Groups named after the build folder run alone (find, script,
    // decode, write, list, backup, selector, window, start, web,
    // write-call); by default all of them.
    auto wanted = [&](const char* group) {
        if (argc < 3) return true;
        for (int i = 2; i < argc; ++i)
            if (std::strcmp(argv[i], group) == 0) return true;
        return false;
    };
    std::vector<Row> rows;
    if (wanted("script")) ScriptRows(bench, rows, 21);
    if (wanted("decode")) DecodeRow(rows, BigScript("172", "172\r\n", 60000));
    if (wanted("write")) WriteRow(bench, rows, 21);
    if (wanted("list")) ListRow(bench, rows, 21);
    if (wanted("backup")) BackupRow(bench, rows, 21);
    if (wanted("write-call")) WriteCallRows(bench, rows, 11);
    if (wanted("selector")) SelectorRows(bench, rows, 21);
    if (wanted("start")) StartRows(bench, rows, 21);
    // The window's two rows are left out without Xvfb; a failure to take
    // them counts as rows missing.
    size_t expected = 17;
    if (wanted("window")) {
        const size_t before = rows.size();
        if (!WindowRows(bench, rows, 11) || rows.size() > before) expected += 2;
    }
    if (wanted("web")) expected += WebRows(bench, rows, 5);
    // The finds come last: making and removing their 1 GiB file fills and
    // then frees a gigabyte of page cache, and the memory the kernel hands
    // out next is slow to come by, which the short whole-process rows
    // would measure. They are still shown first.
    std::vector<Row> finds;
    if (wanted("find")) FindRows(bench, finds, 5);
    if (finds.size() > 4) ++expected;  // the row under wine, when it can run
    rows.insert(rows.begin(), finds.begin(), finds.end());
    // The sizes of the editors handed out, each when its runner was built.
    const size_t withoutSizes = rows.size();
    if (wanted("start")) SizeRows(bench, rows);
    expected += rows.size() - withoutSizes;

    std::printf("\n%-48s %-12s %-30s %6s  %-16s %s\n", "measure", "ours", "anchor", "ratio", "goal",
                "holds");
    bool all = true;
    for (const Row& r : rows) {
        std::printf("%-48s %-12s %-30s %6.2f  %-16s %s\n", r.measure.c_str(), r.ours.c_str(),
                    r.anchor.c_str(), r.ratio, r.goal.c_str(), r.holds ? "yes" : "NO");
        all = all && r.holds;
    }
    std::printf("%s\n", all ? "every goal holds" : "some goals do not hold");
    // Fails only when a measure could not be taken.
    return rows.size() == expected || argc > 2 ? 0 : 1;
}
