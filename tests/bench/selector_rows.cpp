// The file selector shows at most 255 files, the first in name order: an
// editor that opens it on a folder of 10,000 or 30,000 files and cancels
// it, as whole processes, beside the same on a folder of 300 and the one
// listing of the crowded folder's names that the name order needs (read
// here with readdir, as the median of several).
#include "selector_rows.h"

#include <dirent.h>

#include <cstdio>
#include <string>

namespace {

// A folder of files that all match the selector's mask, and two folders
// among them.
fs::path CrowdedFolder(const Bench& bench, int files) {
    const fs::path dir = bench.data / ("selector-" + std::to_string(files));
    if (fs::exists(dir / "done")) return dir;
    fs::remove_all(dir);
    fs::create_directories(dir / "SAVES");
    fs::create_directories(dir / "OLD");
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%05d.DAT", (i * 7919) % files);
        WriteText(dir / name, "");
    }
    WriteText(dir / "done", "");
    return dir;
}

// Seconds to list a folder's names, the median of runs.
double ListingTime(const fs::path& dir, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        DIR* listing = opendir(dir.c_str());
        if (!listing) return 0;
        while (readdir(listing)) {
        }
        closedir(listing);
        times.push_back(Seconds(Clock::now() - start));
    }
    return Median(times);
}

}  // namespace

void SelectorRows(const Bench& bench, std::vector<Row>& rows, int runs) {
    const fs::path editor = Pack(bench, "selector", "11 *.DAT\r\n;\r\n172\r\n");
    const fs::path events = bench.data / "selector-events.txt";
    WriteText(events, "await selector\nwait 50\nkey Esc\nawait box Error\nkey Enter\n");
    const Program few = Editor(bench, editor, CrowdedFolder(bench, 300), events.string());
    for (int files : {10000, 30000}) {
        const fs::path crowded = CrowdedFolder(bench, files);
        const Program many = Editor(bench, editor, crowded, events.string());
        double ours = 0, anchor = 0;
        if (!Paired(many, few, runs, ours, anchor)) continue;
        const double listing = ListingTime(crowded, runs);
        const double limit = anchor + listing;
        rows.push_back({"file selector on " + std::to_string(files / 1000) + ",000 files",
                        Format("%.1f ms", ours * 1e3),
                        "300 files " + Format("%.1f", anchor * 1e3) + " + list " +
                            Format("%.1f ms", listing * 1e3),
                        ours / limit, "<= 1.2 x", ours <= 1.2 * limit});
    }
}
