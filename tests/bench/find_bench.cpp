// Searching a working file of several megabytes for a value that lies at
// its very end, and for one that is not in it: block reads, the match
// across block borders, the progress bar and the Esc test per block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/find_commands.h"
#include "dos/dos_file.h"
#include "host/headless/headless_backend.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "script/script_state.h"
#include "ui/pointer.h"
#include "ui/screen.h"

namespace {

// Bytes below 128 from a small generator, so that neither pattern below
// can occur by chance; the last four bytes are the long integer sought.
std::filesystem::path MakeGameFile(uint32_t size) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("halvane-find-bench-" + std::to_string(size));
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& byte : bytes) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<char>((x >> 16) & 0x7F);
    }
    bytes.replace(size - 4, 4, "\xEF\xBE\xAD\xDE");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// The headless screen and pointer, and the file open as the working file.
struct SearchSetup {
    std::filesystem::path path;
    bool ready = false;
    explicit SearchSetup(uint32_t size) : path(MakeGameFile(size)) {
        HeapSetBudget(kDefaultHeapBudget);
        if (!PlatformStartWith(HeadlessBackend())) return;
        PointerStartup();
        PointerAttach();
        SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
        ready = DosOpen(path.string(), DosAccess::ReadOnly, scriptState.workingFile);
    }
    ~SearchSetup() {
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        PointerShutdown();
        PlatformStop();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

void RunSearch(benchmark::State& state, std::string_view pattern, bool ignoreCase,
               FindCode expected) {
    const auto size = static_cast<uint32_t>(state.range(0));
    SearchSetup setup(size);
    if (!setup.ready) {
        state.SkipWithError("no headless screen or game file");
        return;
    }
    for (auto _ : state) {
        DosSeek(scriptState.workingFile, 0);
        if (SearchWorkingFile(pattern, ignoreCase) != expected) {
            state.SkipWithError("unexpected result");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_FindLongIntegerAtTheEnd(benchmark::State& state) {
    RunSearch(state, "\xEF\xBE\xAD\xDE", false, FindCode::Found);
}
BENCHMARK(BM_FindLongIntegerAtTheEnd)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_FindStringNotThere(benchmark::State& state) {
    RunSearch(state, "DRAGON SCALE ARMOUR", true, FindCode::NotFound);
}
BENCHMARK(BM_FindStringNotThere)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
