// The finds in a freshly made 1 GiB text (warm cache): the case-blind
// string find and the long-integer find, each with its value near the end
// and with a value that is not there, beside ripgrep's count of the same
// text in the same file. When the Windows runner is built beside the
// bench (build-windows/halvane.exe) and wine is there, the long-integer
// find runs under wine too, its rate held against the native one.
#include "find_rows.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr const char* kStringSought = "Dragon Scale";
constexpr const char* kStringMissing = "Dragon Scald";
constexpr const char* kStringInFile = "DRAGON SCALE";
constexpr uint32_t kLongSought = 0x5A51584A;   // "JXQZ" in the file
constexpr uint32_t kLongMissing = 0x5A51584B;  // "KXQZ", not in it
constexpr const char* kLongInFile = "JXQZ";
constexpr const char* kLongNotInFile = "KXQZ";
constexpr const char* kRipgrep = "/usr/bin/rg";

// A 1 GiB text with both values once, 64 KiB before its end.
bool MakeBigText(const fs::path& path) {
    constexpr size_t kChunk = 1u << 20, kChunks = 1024;
    const std::string chunk = WordLines(kChunk, 7);
    std::string last = chunk;
    const std::string hit = std::string(" ") + kStringInFile + " " + kLongInFile + " ";
    last.replace(kChunk - 65536, hit.size(), hit);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i + 1 < kChunks; ++i)
        out.write(chunk.data(), std::streamsize(chunk.size()));
    out.write(last.data(), std::streamsize(last.size()));
    return bool(out);
}

// A script that finds the value with the trying command (so that a miss
// goes on to the end) and ends.
std::string FindScript(int command, const std::string& value) {
    return "10 BIG.TXT\r\n" + std::to_string(command) + " " + value + "\r\n;\r\n172\r\n172\r\n";
}

struct Find {
    const char* measure;
    int command;
    std::string value;
    std::vector<std::string> ripgrep;  // the switches and the text
    bool hit;
};

// The long-integer find of the Windows runner under wine beside the
// native runner's, each less the start of an editor that does nothing.
void WineRow(const Bench& bench, std::vector<Row>& rows, int runs, const fs::path& nativeFind) {
    const fs::path windowsRunner = bench.build.parent_path() / "build-windows" / "halvane.exe";
    const fs::path wineRun = bench.build.parent_path() / "tools" / "wine-run.sh";
    if (!fs::exists(windowsRunner) || !fs::exists(wineRun) ||
        (access("/usr/lib/wine/wine64", X_OK) != 0 &&
         std::system("command -v wine64 >/dev/null") != 0)) {
        std::fprintf(stderr, "wine row: skipped: no build-windows/halvane.exe or no wine\n");
        return;
    }
    const std::string script = FindScript(44, std::to_string(kLongSought));
    const fs::path windowsFind = Pack(bench, "find-long-win", script, {"--runner", windowsRunner});
    const fs::path windowsEmpty = Pack(bench, "empty-win", "172\r\n", {"--runner", windowsRunner});
    const fs::path nativeEmpty = Pack(bench, "empty", "172\r\n");
    auto underWine = [&](const fs::path& editor) {
        // wine takes its TEMP from the prefix, not from the caller.
        Program p;
        p.argv = {wineRun.string(), editor.string()};
        p.directory = bench.data;
        p.env = {"HALVANE_VIDEO=headless",
                 "WINEPREFIX=" + (windowsRunner.parent_path() / "wine-prefix").string()};
        return p;
    };
    const std::vector<double> t =
        Medians({underWine(windowsFind), underWine(windowsEmpty),
                 Editor(bench, nativeFind, bench.data), Editor(bench, nativeEmpty, bench.data)},
                runs);
    if (t.empty()) return;
    // A wine that was slow to start once can leave no time to the find.
    if (t[0] <= t[1] || t[2] <= t[3]) {
        std::fprintf(stderr, "wine row: no time left to the finds (%.1f, %.1f ms)\n",
                     (t[0] - t[1]) * 1e3, (t[2] - t[3]) * 1e3);
        return;
    }
    const double wine = kGiB / (t[0] - t[1]) / 1e9;
    const double native = kGiB / (t[2] - t[3]) / 1e9;
    rows.push_back({"long-integer find under wine, 1 GiB", Format("%.2f GB/s", wine),
                    "native " + Format("%.2f GB/s", native), wine / native, ">= 0.8 of native",
                    wine >= 0.8 * native});
}

}  // namespace

void FindRows(const Bench& bench, std::vector<Row>& rows, int runs) {
    const fs::path big = bench.data / "BIG.TXT";
    std::printf("making %s (1 GiB)...\n", big.c_str());
    std::fflush(stdout);
    if (!MakeBigText(big)) {
        std::fprintf(stderr, "cannot write %s\n", big.c_str());
        return;
    }
    if (access(kRipgrep, X_OK) != 0)
        std::fprintf(stderr, "find rows: skipped: no %s (tools/install-deps.sh bench)\n", kRipgrep);
    const Find finds[] = {
        {"case-blind string find, 1 GiB, hit at the end",
         45,
         kStringSought,
         {"-i", "-F", kStringSought},
         true},
        {"case-blind string find, 1 GiB, no hit",
         45,
         kStringMissing,
         {"-i", "-F", kStringMissing},
         false},
        {"long-integer find, 1 GiB, hit at the end",
         44,
         std::to_string(kLongSought),
         {"-F", kLongInFile},
         true},
        {"long-integer find, 1 GiB, no hit",
         44,
         std::to_string(kLongMissing),
         {"-F", kLongNotInFile},
         false},
    };
    fs::path nativeLongFind;
    for (const Find& f : finds) {
        const fs::path editor =
            Pack(bench, "find-" + std::to_string(&f - finds), FindScript(f.command, f.value));
        if (f.hit && f.command == 44) nativeLongFind = editor;
        if (access(kRipgrep, X_OK) != 0) continue;
        Program rg;
        rg.argv = {kRipgrep, "-c"};
        rg.argv.insert(rg.argv.end(), f.ripgrep.begin(), f.ripgrep.end());
        rg.argv.push_back(big.string());
        rg.directory = bench.data;
        rg.env = {"LC_ALL=C"};
        rg.wantExit = f.hit ? 0 : 1;
        std::string switches;
        for (size_t i = 0; i + 1 < f.ripgrep.size(); ++i)
            switches += f.ripgrep[i] + " ";
        double ours = 0, anchor = 0;
        if (!Paired(Editor(bench, editor, bench.data), rg, runs, ours, anchor)) continue;
        const double a = kGiB / ours / 1e9, r = kGiB / anchor / 1e9;
        rows.push_back({f.measure, Format("%.2f GB/s", a),
                        "rg -c " + switches + Format("%.2f GB/s", r), a / r, ">= 1.0 of rg",
                        a >= r});
    }
    WineRow(bench, rows, runs, nativeLongFind);
    // HALVANE_BENCH_KEEP=1 keeps the file for a profiler's run.
    if (!std::getenv("HALVANE_BENCH_KEEP")) fs::remove(big);
}
