// Decoding and packing speed, the packed size against a greedy parse, and
// line fetches from a large script.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "language/line_compiler.h"
#include "pack/block_encoder.h"
#include "pack/package_file.h"
#include "pack/script_source.h"
#include "platform/heap.h"
#include "script/line_store.h"
#include "startup/package_reader.h"

namespace {

// Text like a script: commands with numbers, prompts, labels and comments.
std::string ScriptLikeText(size_t size, uint32_t seed = 1) {
    // A fixed seed gives the same text in each run of one build, so timings and packed sizes can
    // be compared between runs.
    std::mt19937 random(seed);
    static const char* const kLines[] = {
        "; Set the money of the party",
        "51 $%X",
        "72",
        "31 <?> 0 %d Give in the amount of gold",
        "111 %d",
        "120 Label%d",
        "173 Label%d",
        "170 The value was changed.",
        "130 %d Choose a hero",
        "150 %d Hero number %d",
        "200 $%X $00 $%X Strength",
        "220 $%X $00 $%X Items Item in the hand",
        "91 <TEMP>",
    };
    std::string text;
    char line[128];
    while (text.size() < size) {
        const char* format = kLines[random() % std::size(kLines)];
        // Both arguments are passed whatever the format asks for: "72" uses neither and "111 %d"
        // only the first, and printf ignores the surplus.
        std::snprintf(line, sizeof line, format, unsigned(random() % 4096),
                      unsigned(random() % 256));
        text += line;
        text += "\r\n";
    }
    // The loop stops at the first line that reaches the size, so the text is usually a little too
    // long. Cutting it gives exactly the size asked for, but may leave a last line that is broken
    // off or has lost its line end.
    text.resize(size);
    return text;
}

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Encoding happens once, before the timed loop, and the output buffer is reused, so only decoding
// is measured. The speed counts bytes of decoded text, not of the packed block.
void BM_DecodeBlock(benchmark::State& state) {
    const std::string text = ScriptLikeText(32767);
    const std::vector<uint8_t> block = EncodeBlock(text);
    std::vector<uint8_t> output(kDecodeBufferSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeBlock(block, output));
        // Makes the compiler treat the decoded bytes as read, so it cannot drop the writes to the
        // output buffer.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DecodeBlock);

void BM_PackOptimal(benchmark::State& state) {
    const std::string text = ScriptLikeText(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBlocks(text));
    // Speed is given in bytes of unpacked text, as in the greedy benchmark, so the two can be
    // compared directly at 32767 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PackOptimal)->Arg(32767)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_PackGreedy(benchmark::State& state) {
    const std::string text = ScriptLikeText(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBlocks(text, true));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PackGreedy)->Arg(32767)->Unit(benchmark::kMillisecond);

// Packed sizes, reported as counters: text, optimal parse, greedy parse.
void ReportSizes(benchmark::State& state, const std::string& text) {
    size_t optimal = 0;
    for (auto _ : state)
        optimal = EncodeBlocks(text).size();
    // Packed outside the timed loop, so the reported time is that of the optimal parse alone.
    const size_t greedy = EncodeBlocks(text, true).size();
    state.counters["text"] = double(text.size());
    state.counters["optimal"] = double(optimal);
    state.counters["greedy"] = double(greedy);
    // Share of the greedy size that the optimal parse saves: 1000 bytes greedy and 900 optimal
    // give 10. The test for zero avoids a division by zero.
    state.counters["saved%"] = greedy ? 100.0 * double(greedy - optimal) / double(greedy) : 0.0;
    state.counters["ratio%"] = text.empty() ? 0.0 : 100.0 * double(optimal) / double(text.size());
}

void BM_SizeScriptLike(benchmark::State& state) {
    ReportSizes(state, ScriptLikeText(60000, 3));
}
BENCHMARK(BM_SizeScriptLike)->Iterations(1)->Unit(benchmark::kMillisecond);

// Four equally likely letters carry two bits each, so 30000 of them cannot be expected to pack
// below about 7500 bytes. This shows how the packer does on text without the repeated phrases of a
// script.
void BM_SizeRandomFourLetters(benchmark::State& state) {
    std::mt19937 random(5);
    std::string text(30000, '\0');
    for (char& c : text)
        c = char('a' + random() % 4);
    ReportSizes(state, text);
}
BENCHMARK(BM_SizeRandomFourLetters)->Iterations(1)->Unit(benchmark::kMillisecond);

// The example scripts of the source tree, each prepared as the packer does.
void BM_SizeExamples(benchmark::State& state) {
    std::string all;
    const std::filesystem::path examples = std::filesystem::path(HALVANE_SOURCE_DIR) / "examples";
    std::error_code error;
    // With the error argument a missing folder gives an empty range instead of an exception, and
    // the check for empty text below then skips the benchmark.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(examples, error)) {
        const std::string ext = entry.path().extension().string();
        // The extension is compared with its case, so a file ending in .TXT is passed over.
        if (!entry.is_regular_file() || (ext != ".txt" && ext != ".kav" && ext != ".scr")) continue;
        std::string text, why;
        // A script that PrepareScript refuses is left out, and its reason is not shown.
        if (PrepareScript(ReadFile(entry.path()), text, why)) all += text;
    }
    if (all.empty()) {
        state.SkipWithError("no example scripts");
        return;
    }
    ReportSizes(state, all);
}
BENCHMARK(BM_SizeExamples)->Iterations(1)->Unit(benchmark::kMillisecond);

// Splits the text at CR LF and drops whatever follows the last pair, which may be a line cut short
// by the final resize: "72\r\n91" gives only "72".
std::vector<std::string> ScriptLikeLines() {
    const std::string text = ScriptLikeText(100000);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

void BM_CompileLine(benchmark::State& state) {
    const std::vector<std::string> lines = ScriptLikeLines();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompileLine(lines[i]));
        // Goes round the lines again and again, so the result is an average over all kinds of line
        // and not the cost of one.
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CompileLine);

// The same into one buffer kept for all lines, as the loader compiles.
void BM_CompileLineInto(benchmark::State& state) {
    const std::vector<std::string> lines = ScriptLikeLines();
    CompileBuffer buffer;
    CompileFault fault = CompileFault::None;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompileLineInto(lines[i], buffer, fault));
        benchmark::ClobberMemory();
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CompileLineInto);

// Loading a packaged script of 60,000 lines: reading, decoding, compiling
// and storing every line, as a run starts.
void BM_LoadPackage60000(benchmark::State& state) {
    // A name of its own, as benchmarks of other trees may run at once.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("halvane-bench-load-" + std::to_string(std::random_device()()) + ".exe");
    const std::string text = ScriptLikeText(1280000, 11);
    {
        // The inner block closes the stream, which writes out the rest of the image before
        // FindPackage opens the file.
        std::ofstream out(path, std::ios::binary);
        out << BuildPackagedImage(std::string(4096, 'R'), text, 1);
    }
    HeapSetBudget(64u * 1024u * 1024u);
    ResetPackageReader();
    // Does not return: the timed loop is skipped after an error, but the cleanup at the end must
    // still run.
    if (!FindPackage(path.string())) state.SkipWithError("no package");
    for (auto _ : state) {
        if (!LoadPackage(path.string())) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(lineStore.lineCount);
    }
    state.counters["lines"] = lineStore.lineCount;
    Clear();
    // The budget outlives this function, so the default is put back for the benchmarks that
    // follow, after Clear has emptied the store.
    HeapSetBudget(kDefaultHeapBudget);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadPackage60000)->Unit(benchmark::kMillisecond);

// Fetching a line by number from a store of 50,000 lines.
void BM_GetLineOf50000(benchmark::State& state) {
    HeapSetBudget(64u * 1024u * 1024u);
    Clear();
    for (int i = 0; i < 50000; ++i) {
        InsertAfterCurrent("170 Line " + std::to_string(i));
        // The count is raised here by hand, once for each line inserted.
        lineStore.lineCount += 1;
    }
    std::mt19937 random(9);
    // Line numbers start at 1, so this picks from 1 to 50000. Random order keeps a fetch from
    // profiting from the one just before it.
    for (auto _ : state)
        benchmark::DoNotOptimize(GetLine(1 + random() % 50000));
    Clear();
    HeapSetBudget(kDefaultHeapBudget);
}
BENCHMARK(BM_GetLineOf50000);

}  // namespace
