// Any file as the runner's own executable: find, read and load its package.
// An odd first byte puts a marker and an options byte in front of the rest,
// so that most inputs reach the block reader; half of them are loaded by
// worker threads.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/heap.h"
#include "script/line_store.h"
#include "startup/package_blocks.h"
#include "startup/package_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/halvane-fuzz-" + std::to_string(getpid());
    std::string file;
    if (size > 0 && data[0] % 2) {
        const auto marker = PackageMarker();
        file.assign(marker.begin(), marker.end());
        file.push_back(char(data[0] >> 1));
        file.append(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        file.assign(reinterpret_cast<const char*>(data), size);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    HeapSetBudget(kDefaultHeapBudget);
    // Half the inputs are loaded by two workers, the others on this thread.
    SetPackageWorkers(size % 2 ? 2 : 0);
    const uint32_t freeBefore = HeapTotalFree();
    ResetPackageReader();
    if (FindPackage(path)) {
        ReadPackageOptions(path);
        const bool loaded = LoadPackage(path);
        if (loaded != (lineStore.lineCount > 0)) std::abort();
        if (StoredLineCount() != lineStore.lineCount) std::abort();
        for (uint32_t i = 1; i <= lineStore.lineCount; ++i) {
            if (GetLine(i).size() > 255) std::abort();
        }
    }
    Clear();
    if (HeapTotalFree() != freeBefore) std::abort();
    return 0;
}
