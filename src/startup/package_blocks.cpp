#include "startup/package_blocks.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "host/host_processors.h"
#include "language/line_compiler.h"
#include "package/package_format.h"

namespace {

int workersAsked = -1;

// Decodes the block read into the place and cuts and compiles its lines;
// false when it does not decode.
bool PrepareBlock(PreparedBlock& block) {
    if (!block.decoded)
        block.decoded = std::make_unique_for_overwrite<uint8_t[]>(kDecodeBufferSize);
    if (!DecodeBlock({block.input.get(), block.inputSize},
                     {block.decoded.get(), kDecodeBufferSize}))
        return false;
    const std::string_view text = block.Text();
    block.lines.clear();
    block.compiled.clear();
    CompileBuffer buffer;  // left unset: only what the compiler writes is read
    CompileFault fault = CompileFault::None;
    for (size_t i = 0; i < text.size();) {
        const size_t run = RunToLineEnd(text.data() + i, std::min(kPendingLimit, text.size() - i));
        const std::string_view line = text.substr(i, run);
        PreparedLine prepared{uint16_t(run), 0, PendingLineDue(line)};
        if (prepared.due) {
            const std::string_view compiled =
                CompileLineWithoutFlag(StripLineEnd(line), buffer, fault);
            block.compiled.append(compiled);
            prepared.compiledLength = uint16_t(compiled.size());
        }
        block.lines.push_back(prepared);
        i += run;
    }
    return true;
}

void Prepare(PackageBlocks& blocks, uint32_t k, PreparedBlock& place) {
    try {
        place.decodedWell = PrepareBlock(place);
    } catch (const std::bad_alloc&) {
        place.decodedWell = false;
    }
    {
        const std::lock_guard<std::mutex> hold(blocks.lock);
        place.doneBlock = k + 1;
    }
    blocks.doneSignal.notify_all();
}

// Takes blocks until none is left, after starting the workers that are to
// come after this one: a thread takes long to start.
void Work(PackageBlocks& blocks, int after) {
    std::jthread next;
    if (after > 0) {
        try {
            next = std::jthread(Work, std::ref(blocks), after - 1);
        } catch (const std::exception&) {
            // The workers started take every block.
        }
    }
    for (;;) {
        const uint32_t k = blocks.next.fetch_add(1, std::memory_order_relaxed);
        PreparedBlock& place = blocks.places[k % blocks.placeCount];
        // Block k is read into its place after the one before it there is
        // taken: wait for it, or for the end.
        {
            std::unique_lock<std::mutex> hold(blocks.lock);
            blocks.readSignal.wait(hold, [&] {
                return blocks.stopping || place.readBlock == k + 1 || k >= blocks.count;
            });
            if (place.readBlock != k + 1) return;
        }
        Prepare(blocks, k, place);
    }
}

}  // namespace

size_t RunToLineEnd(const char* text, size_t most) {
    const void* end = std::memchr(text, '\n', most);
    return end ? size_t(static_cast<const char*>(end) - text) + 1 : most;
}

void SetPackageWorkers(int count) {
    workersAsked = count;
}

PackageBlocks::~PackageBlocks() {
    {
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    readSignal.notify_all();
    if (firstWorker.joinable()) firstWorker.join();  // each worker waits for the one it started
}

void StartPreparing(PackageBlocks& blocks, uint32_t packageBytes) {
    int workers = workersAsked;
    if (workers < 0) {
        workers =
            packageBytes < kBlockBufferSize ? 0 : std::min(int(HostProcessorsToRunOn()) - 1, 3);
    }
    workers = std::max(workers, 0);
    blocks.placeCount = 2 * uint32_t(workers) + 2;
    blocks.places = std::make_unique<PreparedBlock[]>(blocks.placeCount);
    for (uint32_t p = 0; p < blocks.placeCount; ++p) {
        blocks.places[p].input = std::make_unique_for_overwrite<uint8_t[]>(kBlockBufferSize);
        blocks.places[p].lines.reserve(kDecodeBufferSize / 8);
        blocks.places[p].compiled.reserve(kDecodeBufferSize * 5 / 4);
    }
    if (workers == 0) return;
    try {
        blocks.firstWorker = std::jthread(Work, std::ref(blocks), workers - 1);
    } catch (const std::exception&) {
        // Without workers the loader prepares every block itself.
    }
}

uint8_t* BlockInput(PackageBlocks& blocks, uint32_t k) {
    return blocks.places[k % blocks.placeCount].input.get();
}

void BlockRead(PackageBlocks& blocks, uint32_t k, uint32_t size) {
    PreparedBlock& place = blocks.places[k % blocks.placeCount];
    {
        const std::lock_guard<std::mutex> hold(blocks.lock);
        place.inputSize = size;
        place.readBlock = k + 1;
    }
    blocks.readSignal.notify_all();
}

void BlocksEnd(PackageBlocks& blocks, uint32_t count) {
    {
        const std::lock_guard<std::mutex> hold(blocks.lock);
        blocks.count = count;
    }
    blocks.readSignal.notify_all();
}

const PreparedBlock* TakePreparedBlock(PackageBlocks& blocks, uint32_t k) {
    PreparedBlock& place = blocks.places[k % blocks.placeCount];
    // A block no worker has taken yet is prepared here: all of them when
    // there are no workers, and the first ones while the workers start.
    uint32_t untaken = k;
    if (blocks.next.compare_exchange_strong(untaken, k + 1, std::memory_order_relaxed)) {
        Prepare(blocks, k, place);
    }
    std::unique_lock<std::mutex> hold(blocks.lock);
    blocks.doneSignal.wait(hold, [&] { return place.doneBlock == k + 1; });
    return place.decodedWell ? &place : nullptr;
}
