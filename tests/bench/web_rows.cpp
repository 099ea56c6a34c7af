#include "web_rows.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The number after "key": in the one JSON line the script prints.
bool Number(const std::string& json, const std::string& key, double& value) {
    const size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return false;
    value = std::strtod(json.c_str() + at + key.size() + 3, nullptr);
    return true;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

size_t WebRows(const Bench& bench, std::vector<Row>& rows, int runs) {
    // The build folder lies in the source tree (make bench: build-bench).
    const fs::path source = bench.build.parent_path();
    const fs::path page = source / "build-web" / "halvane-web.html";
    const fs::path script = source / "tests" / "web" / "web_bench.js";
    const char* missing = !fs::exists("/usr/bin/chromium") ? "no /usr/bin/chromium"
                          : !fs::exists(page) ? "no build-web/halvane-web.html (make web)"
                          : !fs::exists(source / "tests/web/node_modules/puppeteer-core")
                              ? "no puppeteer-core in tests/web (make test-web installs it)"
                              : nullptr;
    if (missing) {
        std::fprintf(stderr, "the web rows are left out: %s\n", missing);
        return 0;
    }
    std::printf("timing the page in headless Chromium...\n");
    std::fflush(stdout);
    const std::string command = "node " + Quoted(script) + " " + Quoted(bench.packer) + " " +
                                Quoted(page) + " " + Quoted(bench.runner) + " " +
                                Quoted(bench.data) + " " + std::to_string(runs);
    FILE* pipe = popen(command.c_str(), "r");
    std::string json;
    if (pipe) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            json.append(buffer, got);
        if (pclose(pipe) != 0) json.clear();
    }
    double htmlBytes = 0, nativeBytes = 0, idle = 0, webBox = 0, nativeBox = 0, webFind = 0,
           nativeFind = 0, nativeOneFind = 0;
    if (!Number(json, "htmlBytes", htmlBytes) || !Number(json, "nativeBytes", nativeBytes) ||
        !Number(json, "idleShare", idle) || !Number(json, "webFirstBox", webBox) ||
        !Number(json, "nativeFirstBox", nativeBox) || !Number(json, "webFindRate", webFind) ||
        !Number(json, "nativeFindRate", nativeFind) ||
        !Number(json, "nativeOneFindRate", nativeOneFind)) {
        std::fprintf(stderr, "the web rows could not be taken\n");
        return 0;
    }
    const size_t before = rows.size();
    rows.push_back({"page open to the first box (browser)", Format("%.0f ms", webBox * 1000),
                    "native headless start " + Format("%.0f ms", nativeBox * 1000), webBox / 1.0,
                    "<= 1 s", webBox <= 1.0});
    rows.push_back({"idle processor time, waiting dialog (browser)", Format("%.2f %%", idle * 100),
                    "goal 1 % of one core", idle / 0.01, "<= 1.0 of goal", idle <= 0.01});
    // The page has one thread (a page opened from disk can share no memory
    // with workers): the goal holds it to the native runner on one
    // processor; the native rate with every processor is the row below.
    rows.push_back({"case-blind string find, 64 MiB (browser)", Format("%.2f GB/s", webFind / 1e9),
                    "native, one processor " + Format("%.2f GB/s", nativeOneFind / 1e9),
                    webFind / nativeOneFind, ">= 0.5 of native", webFind >= nativeOneFind / 2});
    rows.push_back({"  the same against every processor", Format("%.2f GB/s", webFind / 1e9),
                    "native runner " + Format("%.2f GB/s", nativeFind / 1e9), webFind / nativeFind,
                    "(shown only)", true});
    constexpr double kLimit = 1.5e6;
    rows.push_back({"size of editor.html", Format("%.2f MB", htmlBytes / 1e6),
                    "native editor " + Format("%.2f MB", nativeBytes / 1e6), htmlBytes / kLimit,
                    "<= 1.5 MB", htmlBytes <= kLimit});
    return rows.size() - before;
}
